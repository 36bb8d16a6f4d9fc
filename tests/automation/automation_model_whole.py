"""Every call keeps the model whole, as a script writer drives it over the
bus: stage edits after an integral-bridge analysis act on the model's own
stages, the first edit after an analysis sticks, an edit clears a failed
analysis too, wall loads follow inserted and deleted stages, exports and
refused calls leave what Save writes alone, CheckData and Analyse refuse with
one text, and refusals name the value."""
import filecmp
import os
import shutil
import sys
import tempfile

import dbus

from automation_clients import client, failed_checks, refusal

ADDED = "was added by the integral-bridge analysis"


def opened(source, folder, name=None):
    """A client with a copy of source open."""
    model = os.path.join(folder, name or os.path.basename(source))
    shutil.copy(source, model)
    bus, k = client()
    assert k.Open(model) == 0
    return bus, k


def check_stage_edits_after_integral_bridge_results(root, folder):
    """A model holding integral-bridge results (three stages of its own, two
    the analysis added): an edit naming an added stage is refused and keeps
    the results; one naming the model's own stage acts on that stage."""
    bus, k = opened(os.path.join(root, "tests/regression/IntegralBridgeAbutment.kvd"), folder)
    assert (k.GetNumStages(), k.GetNumResultStages()) == (5, 5)
    for name, call in [("InsertStage(3)", lambda: k.InsertStage(3, "")),
                       ("InsertStage(4)", lambda: k.InsertStage(4, "")),
                       ("DeleteStage(3)", lambda: k.DeleteStage(3)),
                       ("DeleteStage(4)", lambda: k.DeleteStage(4)),
                       ("DeleteLastStage", lambda: k.DeleteLastStage()),
                       ("SetLeftEGradient(3)", lambda: k.SetLeftEGradient(3, 100.0))]:
        reason = refusal(call)
        assert ADDED in reason and "own stages are 0 to 2" in reason, (name, reason)
        assert (k.GetNumStages(), k.GetNumResultStages()) == (5, 5), name
    k.InsertStage(2, "After the bridge stage")  # the model's last own stage
    assert (k.GetNumStages(), k.GetNumResultStages()) == (4, 0)
    k.DeleteStage(3)
    k.DeleteLastStage()
    assert k.GetNumStages() == 2
    bus.close()
    # Analysed through the bus, each integral-bridge model refuses its added stages and stays up.
    for name in ["IntegralBridgeAbutment.json", "IntegralBridgeFrontUnloaded.json",
                 "IntegralBridgeExpansionFails.json"]:
        bus, k = opened(os.path.join(root, "tests/app/models", name), folder)
        own = k.GetNumStages()
        try:
            k.Analyse(0, timeout=300)
        except dbus.DBusException:
            pass  # a failed thermal stage still leaves the stages the analysis added
        stages = k.GetNumStages()
        assert stages > own, (name, stages, own)
        for stage in range(own, stages):
            assert ADDED in refusal(lambda: k.InsertStage(stage, "")), (name, stage)
            assert ADDED in refusal(lambda: k.DeleteStage(stage)), (name, stage)
        assert ADDED in refusal(lambda: k.DeleteLastStage()), name
        assert k.GetNumStages() == stages, name
        k.DeleteStage(own - 1)
        assert k.GetNumStages() == own - 1, name
        bus.close()


def check_first_edit_after_integral_bridge_results(root, folder):
    """Each setter's value, set on the model holding integral-bridge results,
    is what its getter reads next and what a saved copy reads."""
    source = os.path.join(root, "tests/regression/IntegralBridgeAbutment.kvd")
    # Strut 0 is the deck strut the analysis changed; stage 2 the integral-bridge stage it replaced.
    cases = [
        ("StrutPrestress", lambda k, v: k.SetStrutPrestress(0, v), lambda k: k.GetStrutPrestress(0), 123.0),
        ("StrutStiffness", lambda k, v: k.SetStrutStiffness(0, v), lambda k: k.GetStrutStiffness(0), 54321.0),
        ("StrutAngle", lambda k, v: k.SetStrutAngle(0, v), lambda k: k.GetStrutAngle(0), 5.0),
        ("StrutLeverArm", lambda k, v: k.SetStrutLeverArm(0, v), lambda k: k.GetStrutLeverArm(0), 0.25),
        ("StrutStageIn", lambda k, v: k.SetStrutStageIn(0, v), lambda k: k.GetStrutStageIn(0), 2),
        ("LeftERigidBoundary", lambda k, v: k.SetLeftERigidBoundary(2, v), lambda k: k.GetLeftERigidBoundary(2), 45678.0),
        ("RightEGradient", lambda k, v: k.SetRightEGradient(2, v), lambda k: k.GetRightEGradient(2), 1234.0),
        ("LeftWaterLevel", lambda k, v: k.SetLeftWaterLevel(2, v), lambda k: k.GetLeftWaterLevel(2), -3.5),
    ]
    for name, set_value, get_value, value in cases:
        bus, k = opened(source, folder, "first-edit.kvd")
        assert k.GetNumResultStages() == 5
        set_value(k, value)
        assert get_value(k) == value, (name, get_value(k))
        assert (k.GetNumStages(), k.GetNumResultStages()) == (3, 0), name
        saved = os.path.join(folder, "first-edit-saved.kvd")
        assert k.SaveAs(saved) == 0
        assert k.Open(saved) == 0 and get_value(k) == value, (name, get_value(k))
        bus.close()


def check_edit_clears_failed_analysis(root, folder):
    # Its stage 2 fails: the results hold stages 0 and 1 and the failed one.
    bus, k = opened(os.path.join(root, "tests/app/models/UndrainedStressPathFails.json"), folder)
    assert "failed" in refusal(lambda: k.Analyse(0, timeout=300))
    held = k.GetNumResultStages()
    assert held > 0
    assert "Phi" in refusal(lambda: k.SetMaterialPhi(1, 95.0))
    assert k.GetNumResultStages() == held, "a refused edit deleted the results"
    assert k.SetMaterialPhi(1, 26.0) == 0
    assert k.GetNumResultStages() == 0, "the failed analysis's results outlived an edit"
    bus.close()


def check_wall_loads_follow_stages(root, folder):
    """Wall loads are renumbered with struts: stages at or after an inserted one
    move up; after a deletion later ones move down, an installation in the
    deleted stage is lost (-1) and a removal in it moves to the stage now in
    its place (-1 when none follows)."""
    source = os.path.join(root, "examples/models/ProppedWall.kvd")
    cases = [  # load (in, out), edits, load (in, out) after them
        ((2, 3), [("insert", 1)], (3, 4)),
        ((2, 3), [("insert", 1), ("delete", 2), ("delete", 1)], (1, 2)),
        ((2, 3), [("insert", 3)], (2, 3)),  # after the last stage: nothing moves
        ((1, 2), [("delete", 2)], (1, 2)),
        ((1, 3), [("delete", 3)], (1, -1)),
        ((2, -1), [("delete", 2)], (-1, -1)),
    ]
    for load, edits, expected in cases:
        bus, k = opened(source, folder, "loads.kvd")
        strut = (k.GetStrutStageIn(0), k.GetStrutStageOut(0))
        assert k.AddUniformLoad("T", load[0], load[1], 0.0, -2.0, 10000.0, 40) == 0
        for edit, stage in edits:
            if edit == "insert":
                k.InsertStage(stage, "New")
            else:
                k.DeleteStage(stage)
        name, stage_in, stage_out, _, _ = k.GetWallLoad(1)
        assert (stage_in, stage_out) == expected, (load, edits, stage_in, stage_out)
        if edits == [("insert", 1)]:
            assert (k.GetStrutStageIn(0), k.GetStrutStageOut(0)) == (strut[0] + 1, strut[1]), "struts follow alike"
        assert "refers to a stage" not in check_text(k)
        bus.close()


def check_text(k):
    """The data check's refusal, or '' when it passes."""
    try:
        k.CheckData()
        return ""
    except dbus.DBusException as e:
        return e.get_dbus_message()


def check_exports_change_nothing_saved(root, folder):
    """Exports, written or refused, and refused calls leave what Save writes as it was."""
    bus, k = opened(os.path.join(root, "examples/models/ProppedWall.kvd"), folder, "export.kvd")
    assert k.Analyse(0, timeout=300) == 0
    first, second = os.path.join(folder, "saved-1.kvd"), os.path.join(folder, "saved-2.kvd")
    assert k.SaveAs(first) == 0
    report = os.path.join(folder, "e.txt")
    calls = [
        ("ExportStageReport", lambda: k.ExportStageReport(report, 0, 2), None),
        ("ExportReport", lambda: k.ExportReport(report, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1), None),
        ("ExportStageReport", lambda: k.ExportStageReport(report, 0, 1), None),
        ("ExportReport refused", lambda: k.ExportReport(os.path.join(folder, "e.xyz"), 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
         "not"),
        ("ExportStageReport refused", lambda: k.ExportStageReport(os.path.join(folder, "e.xyz"), 0, 2), "not"),
        ("ExportStageReport of no stage", lambda: k.ExportStageReport(report, 0, 9), "Stage result"),
        ("SetStrutStageIn refused", lambda: k.SetStrutStageIn(0, 9), "Strut 1"),
    ]
    for name, call, refused in calls:
        if refused:
            assert refused in refusal(call), name
        else:
            call()
        assert k.SaveAs(second) == 0
        assert filecmp.cmp(first, second, shallow=False), name + " changed what Save writes"
    bus.close()


def check_one_data_check(root, folder):
    """CheckData and Analyse refuse a model with the same text, and neither the
    check nor the refusals change the model."""
    source = os.path.join(root, "examples/models/ProppedWall.kvd")
    only_stage_0 = "ERROR : There is only Stage 0 - please add another stage."
    ground_levels = "ground levels on the left and right side should be same"
    bus, k = opened(source, folder, "check.kvd")
    for _ in range(3):
        k.DeleteLastStage()
    bus2, k2 = opened(source, folder, "check-zones.kvd")
    assert k2.SetNodeRightZone(0, 0, 0) == 0
    for client_k, text in [(k, only_stage_0), (k2, ground_levels)]:
        stages = client_k.GetNumStages()
        checked = refusal(lambda: client_k.CheckData())
        analysed = refusal(lambda: client_k.Analyse(0, timeout=300))
        assert text in checked and text in analysed, (checked, analysed)
        assert checked.split("\r\n", 1)[1] == analysed.split("\r\n", 1)[1], (checked, analysed)
        assert (client_k.GetNumStages(), client_k.GetNumResultStages()) == (stages, 0)
    bus.close()
    bus2.close()


def check_refusals_name_values(root, folder):
    bus, k = opened(os.path.join(root, "examples/models/ProppedWall.kvd"), folder, "names.kvd")
    stages = k.GetNumStages()
    reason = refusal(lambda: k.SetStrutStageIn(0, 9))
    assert "Strut 1: Stage In 9: Please enter a value between 0 and %d." % (stages - 1) in reason, reason
    reason = refusal(lambda: k.SetStrutStageOut(0, 12))
    assert "Stage Out 12" in reason, reason
    for name in ["two\nlines", "two\r\nlines", "carriage\rreturn", "line\u2028separator"]:
        assert "line break" in refusal(lambda: k.InsertStage(1, name)), repr(name)
    assert k.GetNumStages() == stages
    k.InsertStage(1, "One line")
    assert k.GetNumStages() == stages + 1
    bus.close()


def check_generated_loads_are_not_the_users(root, folder):
    """The seismic load an analysis generates is not among the user's wall
    loads: their numbers hold whether results are there or not."""
    bus, k = opened(os.path.join(root, "tests/regression/ProppedWallSeismic.kvd"), folder)
    assert k.GetNumResultStages() > 0
    assert "there are none" in refusal(lambda: k.GetWallLoad(1))
    assert k.AddUniformLoad("Mine", 1, -1, 0.0, -2.0, 10000.0, 40) == 0
    assert k.GetWallLoad(1)[0] == "Mine"
    assert k.Analyse(0, timeout=300) == 0
    assert k.GetWallLoad(1)[0] == "Mine"
    assert "out of range (1 to 1)" in refusal(lambda: k.GetWallLoad(2))
    assert k.SetUniformLoad(1, "Mine", 1, -1, 0.0, -2.0, 20000.0, 40) == 0
    assert k.GetUniformLoadPressure(1) == 20000.0
    assert k.DeleteWallLoad(1) == 0
    assert "there are none" in refusal(lambda: k.GetWallLoad(1))
    bus.close()


def main(root):
    checks = [check_stage_edits_after_integral_bridge_results, check_first_edit_after_integral_bridge_results,
              check_edit_clears_failed_analysis, check_wall_loads_follow_stages, check_exports_change_nothing_saved,
              check_one_data_check, check_refusals_name_values, check_generated_loads_are_not_the_users]
    with tempfile.TemporaryDirectory() as folder:
        keeper_bus, _ = client()  # keeps the program running between the checks
        failed = failed_checks(checks, root, folder)
        keeper_bus.close()
    assert not failed, "failed: " + ", ".join(failed)
    print("automation model whole: ok")


if __name__ == "__main__":
    main(sys.argv[1])
