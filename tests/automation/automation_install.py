"""Installs the build tree to a temporary prefix (cmake --install --prefix)
and lets a private session bus start the installed program through the
service file that the install wrote."""
import os
import subprocess
import sys
import tempfile
import time

SERVICE, FACTORY = "org.pelix.Kerv", "/org/pelix/Kerv"


def install_and_activate(cmake, build, run_session, conf_in):
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
        services = os.path.join(prefix, "share", "dbus-1", "services")
        with open(os.path.join(services, "org.pelix.Kerv.service"), encoding="utf-8") as f:
            text = f.read()
        program = os.path.join(prefix, "bin", "kerv")
        assert "Exec=%s --automation\n" % program in text, text
        conf = os.path.join(prefix, "bus.conf")
        with open(conf_in, encoding="utf-8") as f, open(conf, "w", encoding="utf-8") as out:
            out.write(f.read().replace("@KERV_TEST_SERVICE_DIR@", services))
        client = [sys.executable, os.path.abspath(__file__), "--client", program]
        return subprocess.run([run_session, "--config-file=" + conf, "--"] + client).returncode


def activate(program):
    import dbus

    bus = dbus.SessionBus(private=True)
    path = bus.get_object(SERVICE, FACTORY).CreateObject(dbus_interface="org.pelix.Kerv.Factory")
    kerv = dbus.Interface(bus.get_object(SERVICE, path), "org.pelix.Kerv.IKervComAuto")
    assert kerv.IsAutomationMode() == 1
    daemon = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"), "org.freedesktop.DBus")
    pid = int(daemon.GetConnectionUnixProcessID(SERVICE))
    assert os.path.realpath("/proc/%d/exe" % pid) == os.path.realpath(program), "another program was started"
    bus.close()
    deadline = time.monotonic() + 30
    while os.path.exists("/proc/%d" % pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    assert not os.path.exists("/proc/%d" % pid), "the installed program did not end"
    print("installed service file: ok")
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "--client":
        sys.exit(activate(sys.argv[2]))
    sys.exit(install_and_activate(*sys.argv[1:5]))
