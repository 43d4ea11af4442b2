#!/usr/bin/python3
"""Seeds the PictureDrop demo's offline history once: yesterday's readings of cam1, cam2 and cam3
(hours 08 and 09, 20 readings each) written straight into each account's dated folders
"<home>/YYYY/MM/DD/HH", with the controller's XML files of the same readings under "ctrl" (the Demo
tunnel's account for Find Images), and one device tree "cam1/CAM1/0815/IMG/GRAY", so that "Create History from
Disk" (Ctrl+H) on the Image View and the Preview finds both layouts. The pictures and XML files are
the demo feed's own (scripts/pd-demo-feed.py).

  pd-seed-history.py FTP_ROOT        (the folder holding the accounts' homes cam1, cam2, cam3, ctrl)

A root that already holds yesterday's folders is left as it is.
"""
import datetime
import importlib.util
import os
import random
import sys

HOURS = ("08", "09")
PER_HOUR = 20
DEVICE_TREE = os.path.join("CAM1", "0815", "IMG", "GRAY")


def load_feed():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pd-demo-feed.py")
    found = importlib.util.spec_from_file_location("pd_demo_feed", path)
    feed = importlib.util.module_from_spec(found)
    found.loader.exec_module(feed)
    return feed


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def seed(root):
    feed = load_feed()
    day = datetime.date.today() - datetime.timedelta(days=1)
    dated = os.path.join(day.strftime("%Y"), day.strftime("%m"), day.strftime("%d"))
    if all(os.path.isdir(os.path.join(root, account, dated)) for account in ("cam1", "ctrl")):
        return 0
    rng = random.Random(11)
    count = 0
    for hour in HOURS:
        for n in range(PER_HOUR):
            count += 1
            reading = feed.Reading(count, rng)
            reading.token = day.strftime("%Y%m%d") + hour + "%02d%02d" % (n * 3 // 60, n * 3 % 60) + "%06d" % count
            write(os.path.join(root, "ctrl", dated, hour, "ctrl_%s.xml" % reading.token), feed.controller_xml(reading))
            for i, camera in enumerate(feed.CAMERAS):
                shift = 12 * i
                base = os.path.join(root, camera, dated, hour, "%s_%s" % (camera, reading.token))
                write(base + ".jpg", feed.picture(reading, shift))
                write(base + ".xml", feed.camera_xml(reading, camera, shift))
                if camera == "cam1" and n < 5:
                    tree = os.path.join(root, camera, DEVICE_TREE, "%s_%s" % (camera, reading.token))
                    write(tree + ".jpg", feed.picture(reading, shift))
                    write(tree + ".xml", feed.camera_xml(reading, camera, shift))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(seed(sys.argv[1]))
