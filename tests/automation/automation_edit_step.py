"""Every call that changes the model acts on it as if its results had been
deleted first, as a script writer drives it over the bus: a model holding
integral-bridge results (generated nodes, nodes by hand, a failed analysis,
metric and US units) saves, after any edit, what DeleteResults and then the
same edit save; an edit that changes nothing keeps the results. Counts and
index ranges say one thing, a strut the analysis added is refused by name,
and a setter refuses what opening the saved file would change."""
import json
import os
import shutil
import sys
import tempfile

import dbus

from automation_clients import client, failed_checks, refusal

# The display units of the US customary system (docs/file-format.md, Units).
US_UNITS = {"Key": 200020, "RecordVersion": 1, "Records": [
    {"Dimension": d, "Unit": u} for d, u in [(1, 4), (2, 2), (4, 1), (6, 3), (7, 4), (112, 3), (113, 4), (115, 4),
                                             (116, 4), (119, 3), (125, 1), (134, 2)]]}
ADDED = "was added by the integral-bridge analysis"


def opened(path):
    bus, k = client()
    assert k.Open(path) == 0, path
    return bus, k


def in_us_units(source, target):
    """A copy of the JSON model source shown in US customary units: its stored values are the same."""
    with open(source, encoding="utf-8") as f:
        model = json.load(f)
    model["Units"] = US_UNITS
    with open(target, "w", encoding="utf-8") as f:
        json.dump(model, f)


def models_with_results(root, folder):
    """(name, path of a JSON model holding integral-bridge results): each analysed through the bus once, with a
    wall load of the user's for the wall-load edits."""
    made = []
    for name, source in [("generated nodes", "tests/app/models/IntegralBridgeAbutment.json"),
                         ("failed analysis", "tests/app/models/IntegralBridgeExpansionFails.json"),
                         ("nodes by hand", "tests/regression/IntegralBridgeAbutment.kvd")]:
        copy = os.path.join(folder, "source-" + os.path.basename(source))
        shutil.copy(os.path.join(root, source), copy)
        bus, k = opened(copy)
        assert k.AddUniformLoad("Light", 1, -1, 0.0, -1.0, 1.0, 40) == 0
        try:
            k.Analyse(0, timeout=300)
        except dbus.DBusException as e:
            assert name == "failed analysis", e.get_dbus_message()
        assert k.GetNumStages() > 3 and k.GetNumStruts() > 1, name  # stages and struts the analysis added
        path = os.path.join(folder, name.replace(" ", "-") + ".json")
        assert k.SaveAs(path) == 0
        bus.close()
        made.append((name, path))
        us = path.replace(".json", "-us.json")
        in_us_units(path, us)
        made.append((name + ", US units", us))
    return made


def edits(k):
    """Every call that changes the model, with a value that changes it (named by what it does)."""
    return [
        ("SetMaterialUnitWeight", lambda: k.SetMaterialUnitWeight(0, 19.5)),
        ("SetMaterialE", lambda: k.SetMaterialE(0, 12345.0)),
        ("SetMaterialK0", lambda: k.SetMaterialK0(0, 0.55)),
        ("SetMaterialPhi", lambda: k.SetMaterialPhi(0, 31.5)),
        ("SetMaterialCohesion", lambda: k.SetMaterialCohesion(0, 1.5)),
        ("SetMaterialReferenceLevel", lambda: k.SetMaterialReferenceLevel(0, -1.25)),
        ("SetMaterialCohesionGradient", lambda: k.SetMaterialCohesionGradient(0, 0.5)),
        ("SetMaterialEGradient", lambda: k.SetMaterialEGradient(0, 123.0)),
        ("SetMaterialDeltaPhiRatio", lambda: k.SetMaterialDeltaPhiRatio(0, 0.6)),
        ("SetMaterialKr", lambda: k.SetMaterialKr(0, 0.9)),
        ("SetNodeLeftZone", lambda: k.SetNodeLeftZone(20, 2, 0 if k.GetNodeLeftZone(20, 2) else 1)),
        ("SetNodeRightZone", lambda: k.SetNodeRightZone(30, 1, 2 if k.GetNodeRightZone(30, 1) == 1 else 1)),
        ("SetNodeEI", lambda: k.SetNodeEI(5, 2, 123.0)),
        ("SetNodeLeftSpringLength", lambda: k.SetNodeLeftSpringLength(2, 5, 3.5)),
        ("SetNodeRightSpringLength", lambda: k.SetNodeRightSpringLength(1, 5, 3.5)),
        ("SetLeftERigidBoundary", lambda: k.SetLeftERigidBoundary(2, 45678.0)),
        ("SetRightERigidBoundary", lambda: k.SetRightERigidBoundary(1, 45678.0)),
        ("SetLeftEGradient", lambda: k.SetLeftEGradient(2, 1234.0)),
        ("SetRightEGradient", lambda: k.SetRightEGradient(1, 1234.0)),
        ("SetStageSoilModel", lambda: k.SetStageSoilModel(2, 0)),
        ("SetStrutPrestress", lambda: k.SetStrutPrestress(0, 123.0)),
        ("SetStrutStiffness", lambda: k.SetStrutStiffness(0, 54321.0)),
        ("SetStrutAngle", lambda: k.SetStrutAngle(0, 5.0)),
        ("SetStrutLeverArm", lambda: k.SetStrutLeverArm(0, 0.25)),
        ("SetStrutStageIn", lambda: k.SetStrutStageIn(0, 2)),
        ("SetStrutStageOut", lambda: k.SetStrutStageOut(0, 2)),
        ("SetStrutNode", lambda: k.SetStrutNode(0, 3)),
        ("SetLeftWaterLevel", lambda: k.SetLeftWaterLevel(2, -3.5)),
        ("SetLeftWaterPressure", lambda: k.SetLeftWaterPressure(2, 0.0)),
        ("SetRightWaterLevel", lambda: k.SetRightWaterLevel(1, -4.5)),
        ("SetRightWaterPressure", lambda: k.SetRightWaterPressure(1, 0.0)),
        ("InsertStage", lambda: k.InsertStage(1, "Inserted")),
        ("DeleteStage", lambda: k.DeleteStage(1)),
        ("DeleteLastStage", lambda: k.DeleteLastStage()),
        ("GenerateNodes", lambda: k.GenerateNodes()),
        ("DeleteNodes", lambda: k.DeleteNodes()),
        ("AddPointLoadAtLevel", lambda: k.AddPointLoadAtLevel("P", 1, -1, -1.0, 5000.0, 40)),
        ("AddPointLoadAtNode", lambda: k.AddPointLoadAtNode("P", 1, -1, 3, 5000.0, 40)),
        ("AddUniformLoad", lambda: k.AddUniformLoad("U", 1, -1, 0.0, -2.0, 5000.0, 40)),
        ("AddLinearLoad", lambda: k.AddLinearLoad("L", 1, -1, 0.0, -2.0, 0.0, 5000.0, 40)),
        ("SetPointLoadAtLevel", lambda: k.SetPointLoadAtLevel(1, "P", 1, -1, -1.0, 5000.0, 40)),
        ("SetPointLoadAtNode", lambda: k.SetPointLoadAtNode(1, "P", 1, -1, 3, 5000.0, 40)),
        ("SetUniformLoad", lambda: k.SetUniformLoad(1, "U", 1, -1, 0.0, -2.0, 20000.0, 40)),
        ("SetLinearLoad", lambda: k.SetLinearLoad(1, "L", 1, -1, 0.0, -2.0, 0.0, 5000.0, 40)),
        ("DeleteWallLoad", lambda: k.DeleteWallLoad(1)),
        ("DeleteResults", lambda: k.DeleteResults()),
    ]


def same_model(a, b):
    """Two saved JSON files hold the same model and results: their history (when each was opened) aside."""
    def read(path):
        with open(path, encoding="utf-8") as f:
            model = json.load(f)
        model.pop("History", None)
        return model
    return read(a) == read(b)


def saved_after(path, folder, name, first=None):
    """What SaveAs writes after the call name on a fresh copy of path (first called before it): the file, or
    None when the call was refused, and the refusal."""
    copy = os.path.join(folder, "edited.json")
    shutil.copy(path, copy)
    bus, k = opened(copy)
    if first:
        first(k)
    call = dict(edits(k))[name]
    reason = None
    try:
        call()
    except dbus.DBusException as e:
        reason = e.get_dbus_message()
    target = os.path.join(folder, "%s-%s.json" % (name, "plain" if first else "with-results"))
    assert k.SaveAs(target) == 0
    bus.close()
    return target, reason


def check_every_edit_acts_without_results(root, folder, models):
    """An edit on a model with results saves what DeleteResults and then the same edit save; one that changes
    nothing, or is refused (one naming a stage the analysis added, say), keeps the results and saves what the
    model held."""
    failures = []
    for model, path in models:
        kept = os.path.join(folder, "kept.json")
        bus, k = opened(path)
        names = [name for name, _ in edits(k)]
        assert k.SaveAs(kept) == 0
        k.DeleteResults()
        without = os.path.join(folder, "without.json")
        assert k.SaveAs(without) == 0
        bus.close()
        for name in names:
            edited, reason = saved_after(path, folder, name)
            plain, plain_reason = saved_after(path, folder, name, first=lambda k: k.DeleteResults())
            if reason:
                expected = kept  # a refused edit keeps the results
                if not plain_reason and ADDED not in reason:
                    failures.append("%s, %s: refused with results (%s), accepted without" % (model, name, reason))
            elif name != "DeleteResults" and same_model(plain, without):
                expected = kept  # it changes nothing: the results stay
            else:
                expected = plain
            if not same_model(edited, expected):
                failures.append("%s, %s: saved %s, not what %s saves" % (
                    model, name, "another model" if not reason else "a changed model after a refusal",
                    "the model with its results" if expected == kept else "DeleteResults and then the edit"))
    assert not failures, "\n".join(failures)


def node_counts(path):
    with open(path, encoding="utf-8") as f:
        model = json.load(f)
    return ([len(stage["Nodes"]) for stage in model["Stages"]["Records"]],
            [strut["NodeStrut"] for strut in model["Struts"]["Records"]])


def check_deleted_nodes_go_from_every_stage(root, folder, models):
    """DeleteNodes after an integral-bridge analysis leaves no node in any stage, nor a strut at one; a model of
    nodes by hand refuses it, saying why, as it refuses GenerateNodes."""
    for model, path in models:
        bus, k = opened(path)
        if "by hand" in model:
            for call in (k.DeleteNodes, k.GenerateNodes):
                assert "does not use automatic nodes" in refusal(call), model
            assert k.GetNumNodes() > 0 and k.GetNumResultStages() > 0, model
            bus.close()
            continue
        assert k.GetNumNodes() > 0
        assert k.DeleteNodes() == 0
        assert (k.GetNumNodes(), k.GetNumResultStages()) == (0, 0), model
        assert "there are none" in refusal(lambda: k.GetNodeEI(5, 2)), model
        saved = os.path.join(folder, "nodes-deleted.json")
        assert k.SaveAs(saved) == 0
        nodes, strut_nodes = node_counts(saved)
        assert set(nodes) == {0} and set(strut_nodes) == {0}, (model, nodes, strut_nodes)
        bus.close()


def check_counts_and_ranges_agree(root, folder, models):
    """Each strut GetNumStruts counts takes back the values its getters read: one of the model's own changes
    nothing, one the analysis added is refused by name; a strut or stage past the count is out of the range
    the count gives. Nothing of it deletes the results."""
    for model, path in models:
        bus, k = opened(path)
        k.DeleteResults()
        own_struts = k.GetNumStruts()
        bus.close()
        bus, k = opened(path)
        stages, struts, results = k.GetNumStages(), k.GetNumStruts(), k.GetNumResultStages()
        for s in range(struts):
            setters = [(lambda v: k.SetStrutPrestress(s, v), k.GetStrutPrestress(s)),
                       (lambda v: k.SetStrutStiffness(s, v), k.GetStrutStiffness(s)),
                       (lambda v: k.SetStrutAngle(s, v), k.GetStrutAngle(s)),
                       (lambda v: k.SetStrutLeverArm(s, v), k.GetStrutLeverArm(s)),
                       (lambda v: k.SetStrutStageIn(s, v), k.GetStrutStageIn(s)),
                       (lambda v: k.SetStrutStageOut(s, v), k.GetStrutStageOut(s))]
            for number, (set_value, read) in enumerate(setters):
                if s < own_struts:
                    set_value(read)
                else:
                    reason = refusal(lambda: set_value(read))
                    assert reason.startswith("Strut index %d %s" % (s, ADDED)), (model, s, number, reason)
                    assert reason.endswith("(the model's own struts are 0 to %d)" % (own_struts - 1)), (model, reason)
                assert (k.GetNumStruts(), k.GetNumResultStages()) == (struts, results), (model, s, number)
        for name, call, text in [
                ("SetStrutPrestress", lambda: k.SetStrutPrestress(struts, 1.0), "Strut index %d is out of range (0 to %d)"),
                ("SetStrutNode", lambda: k.SetStrutNode(struts, 1), "Strut index %d is out of range (0 to %d)")]:
            assert refusal(call) == text % (struts, struts - 1), (model, name, refusal(call))
        for name, call in [("SetLeftEGradient", lambda: k.SetLeftEGradient(stages, 1.0)),
                           ("SetNodeLeftZone", lambda: k.SetNodeLeftZone(0, stages, 1)),
                           ("DeleteStage", lambda: k.DeleteStage(stages)),
                           ("InsertStage", lambda: k.InsertStage(-1, "Before"))]:
            index = -1 if name == "InsertStage" else stages
            assert refusal(call) == "Stage index %d is out of range (0 to %d)" % (index, stages - 1), (model, name)
        assert (k.GetNumStages(), k.GetNumResultStages()) == (stages, results), model
        bus.close()


def check_node_ei_below_the_wall(root, folder, models):
    """The wall ends at the last node: an EI there is refused with the reason (opening the saved file would set
    it to 0) in every stage of the model's own, metric and US; 0 there, and an EI above it, are taken and read
    back from the saved file."""
    for model, path in models:
        if "by hand" not in model:
            continue
        us = "US" in model
        bus, k = opened(path)
        last = k.GetNumNodes() - 1
        unit = "kip·ft²/ft" if us else "kN·m²/m"
        for stage in range(3):
            reason = refusal(lambda: k.SetNodeEI(last, stage, 1.0))
            assert reason.startswith("Stage %d node %d: EI 1 %s is refused: the wall ends at the last node"
                                     % (stage, last + 1, unit)), (model, reason)
            assert k.GetNumResultStages() > 0, "a refused edit deleted the results"
        assert k.SetNodeEI(last, 1, 0.0) == 0 and k.GetNumResultStages() > 0, "0 there changes nothing"
        assert k.SetNodeEI(last - 1, 1, 1.0) == 0  # a data error the check names, kept as set
        saved = os.path.join(folder, "ei.json")
        assert k.SaveAs(saved) == 0
        bus.close()
        bus, k = opened(saved)
        assert (k.GetNodeEI(last - 1, 1), k.GetNodeEI(last, 1)) == (1.0, 0.0), model
        bus.close()


def main(root):
    checks = [check_every_edit_acts_without_results, check_deleted_nodes_go_from_every_stage,
              check_counts_and_ranges_agree, check_node_ei_below_the_wall]
    with tempfile.TemporaryDirectory() as folder:
        keeper_bus, _ = client()  # keeps the program running between the checks
        failed = failed_checks(checks, root, folder, models_with_results(root, folder))
        keeper_bus.close()
    assert not failed, "failed: " + ", ".join(failed)
    print("automation edit step: ok")


if __name__ == "__main__":
    main(sys.argv[1])
