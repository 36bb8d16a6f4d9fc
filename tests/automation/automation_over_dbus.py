"""The program driven over a private session bus: the bus starts the hidden
program for the first call; the client opens the bundled example, changes a
value, checks, analyses, reads results, trips an index error, saves and
leaves, and the program ends with it."""
import os
import sys
import tempfile
import time

import dbus

SERVICE, FACTORY = "org.pelix.Kerv", "/org/pelix/Kerv"
IFACE = "org.pelix.Kerv.IKervComAuto"


def expect_error(call, text):
    try:
        call()
    except dbus.DBusException as e:
        assert e.get_dbus_name() == "org.pelix.Kerv.Error", e.get_dbus_name()
        assert text in e.get_dbus_message(), e.get_dbus_message()
        return
    raise AssertionError("no error reply for " + text)


def wait_until_gone(pid, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return True
        time.sleep(0.05)
    return False


def main(model):
    bus = dbus.SessionBus(private=True)
    factory = bus.get_object(SERVICE, FACTORY)  # activates the program
    path = factory.CreateObject(dbus_interface="org.pelix.Kerv.Factory")
    kerv = dbus.Interface(bus.get_object(SERVICE, path), IFACE)
    daemon = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"), "org.freedesktop.DBus")
    pid = int(daemon.GetConnectionUnixProcessID(SERVICE))

    assert kerv.IsAutomationMode() == 1
    assert abs(kerv.Divide(1.0, 4.0) - 0.25) < 1e-7
    expect_error(lambda: kerv.GetNumStages(), "No document is open")
    assert kerv.Open(model) == 0
    assert kerv.GetNumStages() >= 2
    phi = kerv.GetMaterialPhi(0)
    assert kerv.SetMaterialPhi(0, phi + 1.0) == 0
    assert abs(kerv.GetMaterialPhi(0) - (phi + 1.0)) < 1e-9
    # A refused value is named as its table column names it, its unit once.
    expect_error(lambda: kerv.SetMaterialUnitWeight(0, 25000.0),
                 ": Unit weight [kN/m\u00b3] 25000 is out of range (0 to 999)")
    assert kerv.GenerateNodes() == 0
    assert kerv.CheckData() == 0
    assert kerv.Analyse(0, timeout=300) == 0
    stages, nodes = kerv.GetNumResultStages(), kerv.GetNumNodes()
    assert stages == kerv.GetNumStages() and nodes > 2
    displacement = kerv.GetDisplacement(nodes // 2, stages - 1)
    moment = kerv.GetBendingMoment(nodes // 2, stages - 1)
    assert displacement != 0.0 and moment != 0.0, (displacement, moment)
    expect_error(lambda: kerv.GetDisplacement(nodes, 0), "Node index %d is out of range (0 to %d)" % (nodes, nodes - 1))
    expect_error(lambda: kerv.GetMaterialName(0), "Material index 0 is out of range (1 to")
    introspection = bus.get_object(SERVICE, path).Introspect(dbus_interface="org.freedesktop.DBus.Introspectable")
    assert '<method name="GetFactoredStrutMaximumForce">' in introspection

    with tempfile.TemporaryDirectory() as folder:
        saved = os.path.join(folder, "saved.kvd")
        assert kerv.SaveAs(saved) == 0
        assert os.path.getsize(saved) > 0
        plot = os.path.join(folder, "plot.svg")
        kerv.ExportPlot(plot, 1, 1, 1, 1, 1)
        assert os.path.getsize(plot) > 0
    assert kerv.Close() == 0

    bus.close()  # the client leaves: its object is freed and the hidden program ends
    assert wait_until_gone(pid, 20), "the program did not end after its last client left"
    print("automation over D-Bus: ok")


if __name__ == "__main__":
    main(sys.argv[1])
