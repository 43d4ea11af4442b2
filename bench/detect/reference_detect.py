#!/usr/bin/python3
"""The reference of bench_detect: the serial detection's tries as a plain pyserial loop.

For each setting of the list it opens the port with that setting, sends "11" framed with STX/ETX,
reads for the setting's own time-out, and once more with the standard time-out, exactly as the
program's tries do; it stops at the first reply holding "11". Before each open it writes the
setting to FORMAT_FILE, from which the simulator learns the parity and data bits (a pty carries
only the baud rate). Prints the setting found and the seconds taken.

usage: reference_detect.py PORT FORMAT_FILE STANDARD_MS SETTING...
"""
import os
import sys
import time

import serial

def read_for(port, seconds):
    """Everything that arrives within the whole time-out, as the program's unframed read does."""
    deadline = time.monotonic() + seconds
    data = b""
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return data
        port.timeout = left
        data += port.read(4096)


def main():
    path, format_file, standard_ms = sys.argv[1], sys.argv[2], int(sys.argv[3])
    settings = sys.argv[4:]
    start = time.monotonic()
    found = ""
    port = None
    for setting in settings:
        baud, _parity, _bits, stop = setting.split(",")
        with open(format_file + ".tmp", "w") as f:
            f.write(setting)
        os.replace(format_file + ".tmp", format_file)
        # A pty refuses parity (EINVAL) and keeps eight data bits whatever is asked, so the line
        # keeps N,8 and the simulator learns the rest from the file, as it does for the program.
        if port is None:
            port = serial.Serial(path, int(baud), serial.EIGHTBITS, serial.PARITY_NONE, int(stop))
        else:
            port.apply_settings({"baudrate": int(baud), "stopbits": int(stop)})
        port.reset_input_buffer()
        first = (120627 // int(baud) + 200) / 1000.0
        for wait in (first, standard_ms / 1000.0):
            port.write(b"\x0211\x03")
            reply = read_for(port, wait)
            if b"11" in reply or b"ERR" in reply:
                found = setting
                break
        if found:
            break
    print(found)
    print(f"{time.monotonic() - start:.3f}")
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())
