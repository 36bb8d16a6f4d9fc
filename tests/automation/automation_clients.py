"""Clients of the program over a private session bus, as a script author
meets them: bad values are refused and leave the model as it was, a failing
analysis is a failure, each client has a document of its own, and the program ends after
a client that only looked at it. The program is started by the bus without
a display."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

import dbus

from automation_over_dbus import wait_until_gone

SERVICE, FACTORY = "org.pelix.Kerv", "/org/pelix/Kerv"
FACTORY_IFACE, IFACE = "org.pelix.Kerv.Factory", "org.pelix.Kerv.IKervComAuto"
NAN, INF = float("nan"), float("inf")


def client():
    bus = dbus.SessionBus(private=True)
    path = bus.get_object(SERVICE, FACTORY).CreateObject(dbus_interface=FACTORY_IFACE)
    return bus, dbus.Interface(bus.get_object(SERVICE, path), IFACE)


def refusal(call):
    """The reason of an org.pelix.Kerv.Error reply; fails when the call was accepted."""
    try:
        call()
    except dbus.DBusException as e:
        assert e.get_dbus_name() == "org.pelix.Kerv.Error", (e.get_dbus_name(), e.get_dbus_message())
        return e.get_dbus_message()
    raise AssertionError("accepted")


def failed_checks(checks, *args):
    """The names of the checks that fail, each called with args; each failure is told as it comes."""
    failed = []
    for check in checks:
        try:
            check(*args)
        except (AssertionError, dbus.DBusException):
            traceback.print_exc()
            failed.append(check.__name__)
    return failed


def program_pid(bus):
    daemon = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"), "org.freedesktop.DBus")
    return int(daemon.GetConnectionUnixProcessID(SERVICE))


def snapshot(k):
    """What the refused setters could have changed, read back through the interface."""
    values = []
    for m in range(k.GetNumMaterials()):
        values += [k.GetMaterialUnitWeight(m), k.GetMaterialE(m), k.GetMaterialK0(m), k.GetMaterialPhi(m),
                   k.GetMaterialCohesion(m), k.GetMaterialKr(m), k.GetMaterialDeltaPhiRatio(m)]
    for node in range(k.GetNumNodes()):
        values += [k.GetNodeEI(node, 1), k.GetNodeLeftZone(node, 1), k.GetNodeRightZone(node, 1),
                   k.GetNodeLeftSpringLength(1, node)]
    for s in range(k.GetNumStruts()):
        values += [k.GetStrutStiffness(s), k.GetStrutAngle(s), k.GetStrutStageIn(s), k.GetStrutStageOut(s)]
    values += [k.GetNumStages(), k.GetLeftEGradient(1)]
    return values


def check_refusals(model):
    bus, k = client()
    assert k.Open(model) == 0
    stages, materials = k.GetNumStages(), k.GetNumMaterials()
    before = snapshot(k)
    cases = [
        ("SetMaterialUnitWeight", lambda: k.SetMaterialUnitWeight(0, NAN), "Unit weight [kN/m³] nan"),
        ("SetMaterialUnitWeight", lambda: k.SetMaterialUnitWeight(0, 1e308), "Unit weight [kN/m³] 1e+308"),
        ("SetMaterialUnitWeight", lambda: k.SetMaterialUnitWeight(0, -20.0), "Unit weight [kN/m³] -20"),
        ("SetMaterialE", lambda: k.SetMaterialE(0, -1.0), "E0 [kPa] -1"),
        ("SetMaterialK0", lambda: k.SetMaterialK0(0, INF), "K0 inf"),
        ("SetMaterialK0", lambda: k.SetMaterialK0(0, 0.0), "Material 1 (Sand): K0 0 is out of range (greater than 0 and at most 9.99)"),
        ("SetMaterialPhi", lambda: k.SetMaterialPhi(0, 95.0), "Material 1 (Sand): Phi (φ) [°] 95 is out of range (0 to 50)"),
        ("SetMaterialPhi", lambda: k.SetMaterialPhi(0, -5.0), "Phi (φ) [°] -5 is out of range (0 to 50)"),
        ("SetMaterialKr", lambda: k.SetMaterialKr(0, -0.5), "Kr -0.5"),
        # The model generates its nodes, which refuses a node value whatever it is.
        ("SetNodeEI", lambda: k.SetNodeEI(1, 1, -5.0), "Stage 1 node 2: the model generates its nodes"),
        ("SetNodeLeftSpringLength", lambda: k.SetNodeLeftSpringLength(1, 1, -1.0), "Stage 1 node 2: the model generates its nodes"),
        ("SetNodeLeftZone", lambda: k.SetNodeLeftZone(1, 1, materials + 1), "names no material"),
        ("SetStrutStiffness", lambda: k.SetStrutStiffness(0, -1.0), "Strut 1: Stiffness [kN/m/m] -1"),
        # A stage outside the column's range is refused in one wording, whichever end it passes.
        ("SetStrutStageIn", lambda: k.SetStrutStageIn(0, stages),
         "Strut 1: Stage In %d: Please enter a value between 0 and %d." % (stages, stages - 1)),
        ("SetStrutStageIn", lambda: k.SetStrutStageIn(0, -5),
         "Strut 1: Stage In -5: Please enter a value between 0 and %d." % (stages - 1)),
        ("SetStrutStageOut", lambda: k.SetStrutStageOut(0, -5),
         "Strut 1: Stage Out -5: Please enter a value between 1 and %d." % (stages - 1)),
        ("SetLeftEGradient", lambda: k.SetLeftEGradient(1, NAN), "E gradient [kPa/m] nan"),
        ("AddUniformLoad", lambda: k.AddUniformLoad("U", 0, -1, 0.0, -1.0, 1000.0, 40),
         "New wall load: Stage In 0: Please enter a value between 1 and %d." % (stages - 1)),
    ]
    for name, call, text in cases:
        reason = refusal(call)
        assert text in reason, (name, reason)
    assert snapshot(k) == before, "a refused call changed the model"
    bus.close()


def wall_load_count(k):
    count = 0
    while True:
        try:
            k.GetWallLoad(count + 1)
        except dbus.DBusException:
            return count
        count += 1


def check_set_methods_and_ranges(model):
    """A set method assigns over an existing wall load and never adds one;
    levels, lengths and moduli that no real wall has are refused, naming
    the field, and change nothing."""
    bus, k = client()
    assert k.Open(model) == 0
    assert k.AddPointLoadAtLevel("P", 1, -1, -1.0, 10.0, 40) == 0
    loads = wall_load_count(k)
    before = (k.GetWallLoad(loads), k.GetMaterialReferenceLevel(0), k.GetStrutLeverArm(0),
              k.GetLeftWaterLevel(1), k.GetRightWaterLevel(1))
    cases = [
        (lambda: k.SetPointLoadAtLevel(0, "Q", 1, -1, -2.0, 5.0, 40), "Wall load index 0 is out of range (1 to %d)" % loads),
        (lambda: k.SetPointLoadAtLevel(loads + 1, "Q", 1, -1, -2.0, 5.0, 40),
         "Wall load index %d is out of range (1 to %d)" % (loads + 1, loads)),
        (lambda: k.SetUniformLoad(0, "U", 1, -1, -1.0, -2.0, 5.0, 40), "Wall load index 0 is out of range"),
        (lambda: k.SetUniformLoad(loads + 1, "U", 1, -1, -1.0, -2.0, 5.0, 40), "Wall load index %d is out of range" % (loads + 1)),
        (lambda: k.SetLeftERigidBoundary(1, -1000.0), "E at the rigid boundary [kPa] -1000"),
        (lambda: k.SetRightERigidBoundary(1, -1000.0), "E at the rigid boundary [kPa] -1000"),
        (lambda: k.SetMaterialReferenceLevel(0, 1e308), "Material 1 (Sand): y0 [m] 1e+308"),
        (lambda: k.SetStrutLeverArm(0, 1e308), "Strut 1: Lever arm [m] 1e+308"),
        (lambda: k.SetLeftWaterLevel(1, 1e308), "Water level [m] 1e+308"),
        (lambda: k.SetRightWaterLevel(1, -1e12), "Water level [m] -1e+12"),
    ]
    for call, text in cases:
        reason = refusal(call)
        assert text in reason, (text, reason)
    assert wall_load_count(k) == loads, "a set method added a wall load"
    after = (k.GetWallLoad(loads), k.GetMaterialReferenceLevel(0), k.GetStrutLeverArm(0),
             k.GetLeftWaterLevel(1), k.GetRightWaterLevel(1))
    assert after == before, "a refused call changed the model"
    bus.close()


def dug_side_nodes(k, stage):
    """The side dug in the stage (0 left, 1 right) and the first node below the dig on it."""
    for side, zone in ((1, k.GetNodeRightZone), (0, k.GetNodeLeftZone)):
        if zone(0, stage) == 0:
            first = next(n for n in range(k.GetNumNodes()) if zone(n, stage) != 0)
            return side, zone, first
    raise AssertionError("stage %d digs neither side" % stage)


def check_digging_deeper_by_node_zones(model, folder):
    """On a model that generates its nodes, a zone set at a node changes the
    stage's layers, so Analyse, a save and a later Analyse keep the dig."""
    bus, k = client()
    assert k.Open(model) == 0
    assert k.GenerateNodes() == 0
    stage = k.GetNumStages() - 1
    side, zone, first = dug_side_nodes(k, stage)
    setter = k.SetNodeRightZone if side == 1 else k.SetNodeLeftZone
    deeper = k.GetNodeLevel(first + 1)
    assert "void below soil" in refusal(lambda: setter(k.GetNumNodes() - 2, stage, 0))
    assert setter(first, stage, 0) == 0 and setter(first + 1, stage, 0) == 0
    assert k.Analyse(0, timeout=300) == 0

    def dug_to(kerv):
        """Every node at or above the new dig level has no soil on the dug side, and soil lies below it."""
        _, z, below = dug_side_nodes(kerv, stage)
        assert kerv.GetNodeLevel(below) < deeper, (kerv.GetNodeLevel(below), deeper)
        assert all(z(n, stage) == 0 for n in range(below))
    dug_to(k)
    saved = os.path.join(folder, "dug.kvd")
    assert k.SaveAs(saved) == 0
    bus.close()
    bus, k = client()
    assert k.Open(saved) == 0
    assert k.Analyse(0, timeout=300) == 0
    dug_to(k)
    bus.close()


def check_failing_analysis(model):
    bus, k = client()
    assert k.Open(model) == 0
    while k.GetNumStages() > 1:  # a model of stage 0 alone: the data check refuses it
        k.DeleteLastStage()
    reason = refusal(lambda: k.Analyse(0, timeout=300))
    assert "The data check found errors" in reason, reason
    assert k.GetNumResultStages() == 0
    assert "no results" in refusal(lambda: k.GetDisplacement(0, 0))
    bus.close()


def check_own_documents(model):
    bus_a, a = client()
    bus_b, b = client()
    assert a.Open(model) == 0 and b.Open(model) == 0
    phi = b.GetMaterialPhi(0)
    a.SetMaterialPhi(0, phi + 2.0)
    assert b.GetMaterialPhi(0) == phi, "two clients share a document"
    assert a.Close() == 0
    assert b.GetNumStages() > 0, "one client's Close closed the other's document"
    assert a.Open(model) == 0
    a.SetMaterialPhi(0, phi + 3.0)
    bus_a.close()  # leaves without Close, its edits unsaved
    bus_c, c = client()
    assert c.Open(model) == 0
    assert c.GetMaterialPhi(0) == phi, "a departed client's edits reached the next client"
    bus_b.close()
    bus_c.close()


def write_dug_model(example, path, stages, adjust):
    """The bundled propped wall, changed by adjust, with its dig to 5 m
    replaced by stages that dig in eight steps of 0.6 m."""
    with open(os.path.join(os.path.dirname(example), "ProppedWall.json")) as f:
        model = json.load(f)
    adjust(model)
    records = model["Stages"]["Records"]
    dig = records[-1]
    records[2:] = []
    for k in range(stages - 2):
        stage = json.loads(json.dumps(dig))
        level = -0.6 * (1 + k * 8 // (stages - 2))
        stage["Name"] = "Excavate right side to %g m (%d)" % (level, k + 1)
        stage["RightLayers"] = [{"TopLevel": 0, "Material": {"Ref": 0}}, {"TopLevel": level, "Material": {"Ref": 1}}]
        records.append(stage)
    with open(path, "w") as f:
        json.dump(model, f)


def write_long_model(example, path, stages=40):
    """The dug wall as Mindlin soil on a fine mesh: an analysis that runs
    long enough to call into, in steps short enough to answer between."""
    def fine_mindlin(model):
        model["Node Generation"]["Records"][0].update({"ElementRatio": 1.1, "MaxNodes": 1000})
        for stage in model["Stages"]["Records"]:
            stage["Analysis"]["AnalysisMethod"] = 1
            # A change of EI 0.1 m below the top: short elements there, grading slowly down the wall.
            stage["WallEIProfile"] = [{"Value": 200000000, "Level": 0}, {"Value": 200000000, "Level": -0.1}]
    write_dug_model(example, path, stages, fine_mindlin)


def write_many_stage_model(example, path, stages=240):
    """The dug wall on its own coarse mesh, in many stages, analysed for every
    AASHTO factor set: its nodes and data check take
    little time, its analysis long, in short steps."""
    def aashto(model):
        model["Node Generation"]["Records"][0].update({"FactorSetType": 2, "ElementRatio": 2})
    write_dug_model(example, path, stages, aashto)


def analyse_and_report(model):
    """The analysing client, run as a process of its own: its reply, or the refusal."""
    bus, k = client()
    assert k.Open(model) == 0
    try:
        print("reply %d" % k.Analyse(0, timeout=900))
    except dbus.DBusException as e:
        print("refused %s" % e.get_dbus_message())
    bus.close()


def check_busy_answers_at_once(example, folder):
    """While one client analyses, another's calls are refused as busy within a
    second and change nothing; the analysing client still gets its reply."""
    model = os.path.join(folder, "long.json")
    write_long_model(example, model)
    bus, k = client()
    assert k.Open(model) == 0
    phi = k.GetMaterialPhi(0)
    analysing = subprocess.Popen([sys.executable, __file__, "--analyse", model], stdout=subprocess.PIPE, text=True)
    answers, refused_edit = [], None
    deadline = time.monotonic() + 120
    while analysing.poll() is None and time.monotonic() < deadline and len(answers) < 5:
        start = time.monotonic()
        try:
            if refused_edit is None and answers:
                k.SetMaterialPhi(0, phi + 2.0, timeout=30)
            else:
                k.GetNumStages(timeout=30)
        except dbus.DBusException as e:
            took = time.monotonic() - start
            assert e.get_dbus_name() == "org.pelix.Kerv.Error", (e.get_dbus_name(), e.get_dbus_message())
            assert "busy" in e.get_dbus_message(), e.get_dbus_message()
            if answers and refused_edit is None:
                refused_edit = took
            answers.append(took)
        time.sleep(0.05)
    output, _ = analysing.communicate(timeout=900)
    assert len(answers) >= 2 and refused_edit is not None, \
        "the analysis ended before the other client was answered busy (%s)" % output
    # Answered within a second as a rule; a machine busy with other work may
    # hold one answer longer, and a sanitizer build runs several times slower
    # (KERV_TIME_SCALE), but no answer waits for the analysis to end.
    scale = float(os.environ.get("KERV_TIME_SCALE", "1"))
    typical = sorted(answers)[len(answers) // 2]
    assert typical < 1.0 * scale, "calls during the analysis typically waited %.2f s" % typical
    assert max(answers) < 3.0 * scale, "a call during the analysis waited %.2f s" % max(answers)
    assert output.startswith("reply 0"), output
    assert k.GetMaterialPhi(0) == phi, "a call refused as busy was applied afterwards"
    bus.close()


def call_until(k, busy, limit):
    """Calls of client k until one is refused as busy (busy true) or is
    answered (busy false), for at most limit seconds; how long that took."""
    start = time.monotonic()
    while time.monotonic() - start < limit:
        try:
            k.GetNumStages(timeout=600)
            if not busy:
                return time.monotonic() - start
        except dbus.DBusException as e:
            assert "busy" in e.get_dbus_message(), e.get_dbus_message()
            if busy:
                return time.monotonic() - start
        time.sleep(0.05)
    raise AssertionError("the program was not %s within %.2f s" % ("busy" if busy else "free", limit))


def check_departed_client_is_stopped(model):
    """A client that leaves in the middle of its analysis: the analysis stops
    at its next step, so the program is free again long before the analysis
    could have ended, and the client's document is closed (the program ends
    when the other client leaves). Returns how long the whole analysis takes."""
    bus, k = client()
    pid = program_pid(bus)
    assert k.Open(model) == 0
    start = time.monotonic()
    assert k.Analyse(0, timeout=600) == 0
    whole = time.monotonic() - start
    leaving_bus, leaving = client()
    assert leaving.Open(model) == 0
    leaving.Analyse(0, ignore_reply=True)
    leaving_bus.flush()
    call_until(k, True, whole)  # within the analysis, however it started
    leaving_bus.close()
    took = call_until(k, False, 600)
    assert took < whole / 2, "busy %.2f s after the analysing client left; the whole analysis takes %.2f s" % (took, whole)
    bus.close()
    assert wait_until_gone(pid, 60), "the departed client's document was kept"
    return whole


def check_leaving_at_once(model, whole, tries=6):
    """A client that leaves right after asking for an analysis, while no one
    else calls the program: its leaving, queued with the call, stops the
    analysis at its first step, and the program leaves the bus. How the two
    are queued varies from run to run: tried several times."""
    watcher = dbus.SessionBus(private=True)  # asks only the bus, never the program
    daemon = dbus.Interface(watcher.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"), "org.freedesktop.DBus")
    for _ in range(tries):
        bus, k = client()
        assert k.Open(model) == 0
        k.Analyse(0, ignore_reply=True)
        bus.flush()
        bus.close()
        left = time.monotonic()
        while daemon.NameHasOwner(SERVICE):
            assert time.monotonic() - left < 600, "the program stayed after its client left"
            time.sleep(0.05)
        took = time.monotonic() - left
        assert took < whole / 2, \
            "the program left the bus %.2f s after its analysing client; the whole analysis takes %.2f s" % (took, whole)
    watcher.close()


def check_exit_after_looking_only():
    bus = dbus.SessionBus(private=True)
    bus.get_object(SERVICE, FACTORY).Introspect(dbus_interface="org.freedesktop.DBus.Introspectable")
    pid = program_pid(bus)
    bus.close()
    assert wait_until_gone(pid, 30), "the program did not end after a client that made no object"


def main(example):
    with tempfile.TemporaryDirectory() as folder:
        model = os.path.join(folder, "model.kvd")
        shutil.copy(example, model)
        keeper_bus, _ = client()  # keeps the program running between the checks
        pid = program_pid(keeper_bus)
        check_refusals(model)
        check_set_methods_and_ranges(model)
        check_digging_deeper_by_node_zones(model, folder)
        check_failing_analysis(model)
        check_own_documents(model)
        check_busy_answers_at_once(example, folder)
        assert program_pid(keeper_bus) == pid
        keeper_bus.close()
        assert wait_until_gone(pid, 30), "the program did not end after its clients left"
        stages = os.path.join(folder, "stages.json")
        write_many_stage_model(example, stages)
        check_leaving_at_once(stages, check_departed_client_is_stopped(stages))
        check_exit_after_looking_only()
    print("automation clients: ok")


if __name__ == "__main__":
    if sys.argv[1] == "--analyse":
        analyse_and_report(sys.argv[2])
    else:
        main(sys.argv[1])
