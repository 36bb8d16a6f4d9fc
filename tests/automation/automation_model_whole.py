"""Every call keeps the model whole, as a script writer drives it over the
bus: stage edits after an integral-bridge analysis act on the model's own
stages, the first edit after an analysis sticks, an edit clears a failed
analysis too, wall loads follow inserted and deleted stages, exports and
refused calls leave what Save writes alone, a saved model opened and saved
again writes the same file but for what opening adds, CheckData and Analyse
refuse with one text and change nothing, and refusals name the value."""
import filecmp
import json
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


# The units of a model shown in US customary units (docs/file-format.md, "Units").
US_UNITS = {"Key": 200020, "RecordVersion": 1, "Records": [
    {"Dimension": d, "Unit": u} for d, u in [(1, 4), (2, 2), (4, 1), (6, 3), (7, 4), (112, 3), (113, 4), (115, 4),
                                             (116, 4), (119, 3), (125, 1), (134, 2)]]}


def reopened_as(k, folder, name, patch):
    """The open model saved as JSON, changed there by patch (a model written
    by hand) and opened in its place."""
    path = os.path.join(folder, name + ".json")
    assert k.SaveAs(path) == 0
    with open(path) as f:
        model = json.load(f)
    patch(model)
    with open(path, "w") as f:
        json.dump(model, f)
    assert k.Open(path) == 0


def in_us_units(model):
    model["Units"] = US_UNITS


def check_exports_change_nothing_saved(root, folder):
    """Exports, written or refused, and refused calls leave what Save writes as
    it was: the generated seismic load of a model with two factor sets stays
    the last analysed set's (DA1-2), whichever set the exports show."""
    models = [  # name, model, analysed over the bus, units
        ("ProppedWall", "examples/models/ProppedWall.kvd", True, None),
        ("ProppedWallSeismic", "tests/regression/ProppedWallSeismic.kvd", False, None),
        ("ProppedWallSeismic in US units", "tests/regression/ProppedWallSeismic.kvd", False, in_us_units),
    ]
    for model, source, analyse, units in models:
        bus, k = opened(os.path.join(root, source), folder, "export.kvd")
        if units:
            reopened_as(k, folder, "export-units", units)
        if analyse:
            assert k.Analyse(0, timeout=300) == 0
        last = k.GetNumResultStages() - 1
        first, second = os.path.join(folder, "saved-1.kvd"), os.path.join(folder, "saved-2.kvd")
        assert k.SaveAs(first) == 0
        report, plot = os.path.join(folder, "e.txt"), os.path.join(folder, "e.svg")
        everything = [1] * 13
        calls = [
            ("ExportStageReport", lambda: k.ExportStageReport(report, 0, last), None),
            ("ExportReport", lambda: k.ExportReport(report, *everything), None),
            ("ExportStageReport", lambda: k.ExportStageReport(report, 0, 1), None),
            ("ExportPlot", lambda: k.ExportPlot(plot, last, 1, 1, 1, 1), None),
            ("ExportPlot envelope", lambda: k.ExportPlot(plot, 0, 1, 1, 1, 1), None),
            ("ExportReport html", lambda: k.ExportReport(os.path.join(folder, "e.html"), *everything), None),
            ("ExportReport refused", lambda: k.ExportReport(os.path.join(folder, "e.xyz"), *everything), "not"),
            ("ExportStageReport refused", lambda: k.ExportStageReport(os.path.join(folder, "e.xyz"), 0, 2), "not"),
            ("ExportStageReport of no stage", lambda: k.ExportStageReport(report, 0, 9), "Stage result"),
            ("ExportPlot refused", lambda: k.ExportPlot(os.path.join(folder, "e.xyz"), last, 1, 1, 1, 1), "not"),
            ("SetStrutStageIn refused", lambda: k.SetStrutStageIn(0, 9), "Strut 1"),
        ]
        for name, call, refused in calls:
            if refused:
                assert refused in refusal(call), (model, name)
            else:
                call()
            assert k.SaveAs(second) == 0
            assert filecmp.cmp(first, second, shallow=False), "%s: %s changed what Save writes" % (model, name)
        bus.close()


def without_history(path):
    """The saved model, its modules by name, without the history, which records
    each time the file was opened."""
    with open(path) as f:
        model = json.load(f)
    model.pop("History")
    return model


def history(path):
    with open(path) as f:
        return json.load(f)["History"]["Records"]


def check_history_gained_one_open(first, second, case):
    """Opening adds one record to the history, "Open", and changes none before it."""
    before, after = history(first), history(second)
    assert after[:-1] == before and len(after) == len(before) + 1, case
    assert after[-1]["Action"] == "Open", (case, after[-1])


def stages(path):
    with open(path) as f:
        return json.load(f)["Stages"]["Records"]


def check_opening_adds_only_what_the_help_says(root, folder):
    """Save, Open, Save writes the same file but for what opening adds
    (res/help/automation.md): one History record "Open", and the nodes (and
    the node each strut stands at) of a model that generates them down to the
    toe level it gives but holds none (DeleteNodes), as GenerateNodes makes
    them; .kvd and JSON, SI and US."""
    first, second = os.path.join(folder, "open-1.json"), os.path.join(folder, "open-2.json")
    generated = os.path.join(folder, "open-generated.json")
    for units_name, units in [("SI", None), ("US", in_us_units)]:
        for form in ["kvd", "json"]:
            case = "%s, .%s" % (units_name, form)
            bus, k = opened(os.path.join(root, "examples/models/ProppedWall.kvd"), folder, "open.kvd")
            if units:
                reopened_as(k, folder, "open-units", units)
            saved = os.path.join(folder, "open-saved." + form)
            # A model holding its nodes: only the history grows.
            assert k.SaveAs(first) == 0 and k.SaveAs(saved) == 0
            assert k.Open(saved) == 0 and k.SaveAs(second) == 0
            assert without_history(first) == without_history(second), case
            check_history_gained_one_open(first, second, case)
            # Saved without its nodes: opening generates them, and nothing else changes.
            assert k.GenerateNodes() == 0 and k.SaveAs(generated) == 0
            assert k.DeleteNodes() == 0 and k.GetNumNodes() == 0
            assert k.SaveAs(first) == 0 and k.SaveAs(saved) == 0
            assert k.Open(saved) == 0 and k.GetNumNodes() > 0, case
            assert k.SaveAs(second) == 0
            assert all(not stage.get("Nodes") for stage in stages(first)), case
            before, after, made = without_history(first), without_history(second), without_history(generated)
            assert after == made, case  # the nodes, and the node each strut stands at
            assert [m for m in before if m not in ("Stages", "Struts") and before[m] != after.get(m)] == [], case
            check_history_gained_one_open(first, second, case)
            bus.close()


def result_set_ids(path):
    with open(path) as f:
        return [record["SetResult"]["Id"] for record in json.load(f)["Kerv Results"]["Records"]]


def check_result_sets_keep_their_factor_set_through_either_form(root, folder):
    """Analysed over the bus and saved as .kvd or JSON, each result set opens
    again with the number of the factor set it was analysed with; SI and US."""
    for units_name, units in [("SI", None), ("US", in_us_units)]:
        bus, k = opened(os.path.join(root, "tests/regression/ProppedWallSeismic.kvd"), folder, "ids.kvd")
        if units:
            reopened_as(k, folder, "ids-units", units)
        assert k.Analyse(0, timeout=300) == 0
        direct, back = os.path.join(folder, "ids-direct.json"), os.path.join(folder, "ids-back.json")
        assert k.SaveAs(direct) == 0
        ids = result_set_ids(direct)
        assert ids and all(i > 0 for i in ids), (units_name, ids)
        for form in ["kvd", "json"]:
            other = os.path.join(folder, "ids-other." + form)
            assert k.SaveAs(other) == 0 and k.Open(other) == 0 and k.SaveAs(back) == 0
            assert result_set_ids(back) == ids, (units_name, form, result_set_ids(back), ids)
        bus.close()


def check_refused_analyse_changes_nothing(root, folder):
    """An Analyse that the data check refuses leaves the model as it was, as
    CheckData does: after DeleteNodes and a strut angle the check refuses, no
    stage holds a node and Save writes what it wrote before; .kvd and JSON,
    SI and US."""
    for units_name, units in [("SI", None), ("US", in_us_units)]:
        for source in ["examples/models/ProppedWall.kvd", "examples/models/ProppedWall.json"]:
            case = "%s, %s" % (units_name, source)
            bus, k = opened(os.path.join(root, source), folder, "refused" + os.path.splitext(source)[1])
            if units:
                reopened_as(k, folder, "refused-units", units)
            assert k.DeleteNodes() == 0
            assert k.SetStrutAngle(0, 120.0 if k.GetStrutAngle(0) <= 90.0 else 0.0) == 0
            first, second = os.path.join(folder, "refused-1.json"), os.path.join(folder, "refused-2.json")
            assert k.SaveAs(first) == 0
            for name, call in [("CheckData", lambda: k.CheckData()), ("Analyse", lambda: k.Analyse(0, timeout=300))]:
                reason = refusal(call)
                assert "strut angle should be between" in reason, (case, name, reason)
                assert k.GetNumNodes() == 0, (case, name)
                assert k.SaveAs(second) == 0
                assert filecmp.cmp(first, second, shallow=False), "%s: a refused %s changed the model" % (case, name)
            bus.close()


def other_zone(zone):
    return 1 if zone != 1 else 2


def check_save_open_save_writes_the_same_file(root, folder):
    """After each stage edit, a saved model opened and saved again is written
    the same (but for the history of its sessions): the stages' change marks
    are saved as opening works them out (ProppedWall's SetRightWaterLevel(1,
    -4.5) once saved marks that opening changed). On nodes given by hand,
    where the marks govern wall relaxation, in SI and US units."""
    node, stage = 5, 2
    edits = [
        ("SetNodeLeftZone", lambda k: k.SetNodeLeftZone(node, stage, other_zone(k.GetNodeLeftZone(node, stage)))),
        ("SetNodeRightZone", lambda k: k.SetNodeRightZone(node, stage, other_zone(k.GetNodeRightZone(node, stage)))),
        ("SetNodeEI", lambda k: k.SetNodeEI(node, stage, k.GetNodeEI(node, stage) * 0.5)),
        ("SetNodeLeftSpringLength", lambda k: k.SetNodeLeftSpringLength(stage, node, 3.0)),
        ("SetNodeRightSpringLength", lambda k: k.SetNodeRightSpringLength(stage, node, 3.0)),
        ("SetLeftERigidBoundary", lambda k: k.SetLeftERigidBoundary(stage, 2.0 * k.GetLeftERigidBoundary(stage) + 1000.0)),
        ("SetRightERigidBoundary", lambda k: k.SetRightERigidBoundary(stage, 2.0 * k.GetRightERigidBoundary(stage) + 1000.0)),
        ("SetLeftEGradient", lambda k: k.SetLeftEGradient(stage, k.GetLeftEGradient(stage) + 100.0)),
        ("SetRightEGradient", lambda k: k.SetRightEGradient(stage, k.GetRightEGradient(stage) + 100.0)),
        ("SetStageSoilModel", lambda k: k.SetStageSoilModel(stage, 2)),
        ("SetLeftWaterLevel", lambda k: k.SetLeftWaterLevel(1, k.GetLeftWaterLevel(1) - 1.0)),
        ("SetRightWaterLevel", lambda k: k.SetRightWaterLevel(1, k.GetRightWaterLevel(1) - 1.0)),
        # The first water point's pressure is 0, the only one it takes.
        ("SetLeftWaterPressure", lambda k: k.SetLeftWaterPressure(1, 0.0)),
        ("SetRightWaterPressure", lambda k: k.SetRightWaterPressure(1, 0.0)),
        ("InsertStage", lambda k: k.InsertStage(1, "Inserted")),
        ("InsertStage after the last", lambda k: k.InsertStage(k.GetNumStages() - 1, "Last")),
        ("DeleteStage", lambda k: k.DeleteStage(1)),
        ("DeleteLastStage", lambda k: k.DeleteLastStage()),
    ]

    def by_hand(units):
        def patch(model):
            model["Node Generation"]["Records"][0]["NodeGeneration"] = 0
            if units:
                units(model)
        return patch

    source = os.path.join(root, "examples/models/ProppedWall.kvd")
    first, second = os.path.join(folder, "trip-1.json"), os.path.join(folder, "trip-2.json")

    def saved_opened_saved(k, case):
        assert k.SaveAs(first) == 0 and k.Open(first) == 0 and k.SaveAs(second) == 0
        before, after = without_history(first), without_history(second)
        changed = [module for module in before if before[module] != after.get(module)]
        assert not changed, "%s: %s changed on the way through Open and Save" % (case, changed)
        check_history_gained_one_open(first, second, case)

    # The example as it is, with the right water of stage 1 lowered.
    bus, k = opened(source, folder, "trip.kvd")
    k.SetRightWaterLevel(1, -4.5)
    saved_opened_saved(k, "SetRightWaterLevel(1, -4.5) on the example")
    bus.close()
    for units_name, units in [("SI", None), ("US", in_us_units)]:
        for name, edit in edits:
            bus, k = opened(source, folder, "trip.kvd")
            assert k.GenerateNodes() == 0
            reopened_as(k, folder, "trip-by-hand", by_hand(units))
            edit(k)
            saved_opened_saved(k, "%s, %s" % (units_name, name))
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
              check_save_open_save_writes_the_same_file, check_opening_adds_only_what_the_help_says,
              check_refused_analyse_changes_nothing, check_result_sets_keep_their_factor_set_through_either_form,
              check_one_data_check, check_refusals_name_values, check_generated_loads_are_not_the_users]
    with tempfile.TemporaryDirectory() as folder:
        keeper_bus, _ = client()  # keeps the program running between the checks
        failed = failed_checks(checks, root, folder)
        keeper_bus.close()
    assert not failed, "failed: " + ", ".join(failed)
    print("automation model whole: ok")


if __name__ == "__main__":
    main(sys.argv[1])
