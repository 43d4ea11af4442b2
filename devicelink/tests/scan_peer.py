#!/usr/bin/python3
"""A scripted device for the Ethernet scan: binds 127.0.0.1 on a free UDP port, prints it, takes
one scan request, checks its header byte for byte, and answers it with a mix of datagrams of which
only two describe devices. Prints "header ok" or what was wrong, then exits."""
import socket
import struct
import sys


def reply(code, ident, payload, declared=None, mac=b"\x00\x06\x77\x00\x00\x01"):
    length = len(payload) if declared is None else declared
    return struct.pack(">BBH6sIH", code, 0, length, mac, ident, 0) + payload


def device(mac, ip):
    return (f'<?xml version="1.0"?><NetScanResult MACAddr="{mac}">'
            f'<Item key="IPAddress" value="{ip}"/><Item key="UserText" value="A &amp; B"/>'
            f'</NetScanResult>').encode()


def main():
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    sock.settimeout(20)
    print(sock.getsockname()[1], flush=True)
    data, source = sock.recvfrom(6000)
    ident = struct.unpack(">I", data[10:14])[0]
    expected = bytes([16, 0, 0, 0]) + b"\xff" * 6 + data[10:14] + b"\x00\x00"
    print("header ok" if data == expected else f"header wrong: {data.hex()}", flush=True)
    answers = [
        reply(144, ident ^ 1, device("00:00:00:00:00:0F", "10.0.0.15")),   # another request's
        reply(144, ident, b"")[:12],                                         # shorter than a header
        reply(16, ident, device("00:00:00:00:00:0E", "10.0.0.14")),         # a request, not a reply
        reply(144, ident, b""),                                              # no payload
        reply(144, ident, device("00:00:00:00:00:01", "10.0.0.1") + b"trailing", declared=len(device("00:00:00:00:00:01", "10.0.0.1"))),
        reply(144, ident, b"<NetScanResult MACAddr='x'>" + b"<a>" * 100 + b"</NetScanResult>"),  # too deep: dropped whole
        reply(144, ident, b" " * 5990),                                      # over 5000 bytes
        reply(144, ident, device("00:00:00:00:00:02", "10.0.0.2")),
    ]
    for answer in answers:
        sock.sendto(answer, source)
    return 0


if __name__ == "__main__":
    sys.exit(main())
