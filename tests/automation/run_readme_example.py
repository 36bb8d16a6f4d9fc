"""Runs the Python automation example of the README (the code block after
the line "<!-- automation example -->") on the model given, then waits for
the hidden program to end."""
import subprocess
import sys
import time

import dbus

readme, model = sys.argv[1], sys.argv[2]
text = open(readme, encoding="utf-8").read()
block = text.split("<!-- automation example -->", 1)[1].split("```python", 1)[1].split("```", 1)[0]
result = subprocess.run([sys.executable, "-c", block, model]).returncode
bus = dbus.SessionBus()
deadline = time.monotonic() + 20
while bus.name_has_owner("org.pelix.Kerv"):
    if time.monotonic() > deadline:
        sys.exit("the program did not end after the example left")
    time.sleep(0.05)
sys.exit(result)
