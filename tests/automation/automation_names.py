"""Names over the bus, as a script writer gives them: a stage or wall-load
name is kept as given through a save and reopen, in .kvd and JSON alike, or
refused saying why; names holding %1, %2, %L1 and %% read as written in the
exported report and plot."""
import json
import os
import shutil
import sys
import tempfile
import traceback

from automation_clients import client, refusal

KEPT = ["  spaces", "Dig %1 then %2 %L1 %%", "Sand \u00e9 \u2013 \u4e2d"]
REFUSED = [("Load ", "ends in a blank: a name may not end in one"),
           ("Load\t", "ends in a blank"),
           ("Upper\nsand", "has a line break: a name is one line"),
           ("Upper\u2028sand", "has a line break")]
PLACEHOLDERS = KEPT[1]


def wall_load_names(k):
    names = []
    while True:
        try:
            names.append(str(k.GetWallLoad(len(names) + 1)[0]))
        except Exception:
            return names


def saved_json_names(k, folder):
    """The stage and wall-load names as a JSON copy of the open model holds them."""
    path = os.path.join(folder, "copy.json")
    assert k.SaveAs(path) == 0
    with open(path, encoding="utf-8") as f:
        model = json.load(f)
    return ([r["Name"] for r in model["Stages"]["Records"]],
            [r["Name"] for r in model.get("WallLoads", {}).get("Records", [])])


def check(root, folder):
    # The example with its nodes generated and then kept by hand, so that a point load may name a node.
    model = os.path.join(folder, "names.kvd")
    shutil.copy(os.path.join(root, "examples/models/ProppedWall.kvd"), model)
    bus, k = client()
    assert k.Open(model) == 0
    assert k.GenerateNodes() == 0
    by_hand = os.path.join(folder, "by-hand.json")
    assert k.SaveAs(by_hand) == 0
    with open(by_hand, encoding="utf-8") as f:
        data = json.load(f)
    data["Node Generation"]["Records"][0]["NodeGeneration"] = 0
    with open(by_hand, "w", encoding="utf-8") as f:
        json.dump(data, f)
    assert k.Open(by_hand) == 0
    stages, loads = k.GetNumStages(), len(wall_load_names(k))
    assert k.AddUniformLoad("Kept", 1, -1, 0.0, -2.0, 10000.0, 40) == 0
    loads += 1
    calls = [  # every call that names a wall load: what it names, the call
        ("New wall load", lambda n: k.AddPointLoadAtLevel(n, 1, -1, -1.0, 1000.0, 40)),
        ("New wall load", lambda n: k.AddPointLoadAtNode(n, 1, -1, 1, 1000.0, 40)),
        ("New wall load", lambda n: k.AddUniformLoad(n, 1, -1, 0.0, -2.0, 10000.0, 40)),
        ("New wall load", lambda n: k.AddLinearLoad(n, 1, -1, 0.0, -2.0, 0.0, 10000.0, 40)),
        ("Wall load %d" % loads, lambda n: k.SetPointLoadAtLevel(loads, n, 1, -1, -1.0, 1000.0, 40)),
        ("Wall load %d" % loads, lambda n: k.SetPointLoadAtNode(loads, n, 1, -1, 1, 1000.0, 40)),
        ("Wall load %d" % loads, lambda n: k.SetUniformLoad(loads, n, 1, -1, 0.0, -2.0, 10000.0, 40)),
        ("Wall load %d" % loads, lambda n: k.SetLinearLoad(loads, n, 1, -1, 0.0, -2.0, 0.0, 10000.0, 40)),
    ]
    for name, reason in REFUSED:
        for what, call in calls:
            got = refusal(lambda: call(name))
            assert got.startswith(what + " name ") and reason in got, (name, got)
        got = refusal(lambda: k.InsertStage(stages - 1, name))
        assert got.startswith("Stage name ") and reason in got, (name, got)
    assert (k.GetNumStages(), wall_load_names(k)[-1:]) == (stages, ["Kept"]), "a refused name changed the model"
    assert len(wall_load_names(k)) == loads, "a refused name added a wall load"
    for name in KEPT:
        assert k.AddUniformLoad(name, 1, -1, 0.0, -2.0, 10000.0, 40) == 0, name
        k.InsertStage(k.GetNumStages() - 1, name)
    assert wall_load_names(k)[loads:] == KEPT
    # Read back through each reader: the .kvd saved, then a JSON copy of it, reopened.
    for saved in ["saved.kvd", "saved.json"]:
        path = os.path.join(folder, saved)
        assert k.SaveAs(path) == 0
        assert k.Open(path) == 0
        assert wall_load_names(k)[loads:] == KEPT, saved
        stage_names, load_names = saved_json_names(k, folder)
        assert stage_names[stages:] == KEPT, (saved, stage_names)
        assert load_names[loads:] == KEPT, (saved, load_names)
    # The report and the plot print the names as given.
    k.Analyse(0, timeout=600)
    report = os.path.join(folder, "report.txt")
    k.ExportReport(report, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)
    with open(report, encoding="utf-8") as f:
        text = f.read()
    placeholder_stage = stages + 1
    assert "STAGE %d : %s" % (placeholder_stage, PLACEHOLDERS) in text, "stage heading"
    assert PLACEHOLDERS in text.split("STAGE 0")[0] or text.count(PLACEHOLDERS) > 1, "wall load in the input echo"
    plot = os.path.join(folder, "plot.svg")
    k.ExportPlot(plot, placeholder_stage, 1, 1, 1, 1)
    with open(plot, encoding="utf-8") as f:
        assert "STAGE %d : %s" % (placeholder_stage, PLACEHOLDERS) in f.read(), "plot title"
    k.Close()
    bus.close()


def main():
    root = sys.argv[1]
    folder = tempfile.mkdtemp()
    try:
        check(root, folder)
    except Exception:
        traceback.print_exc()
        return 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("names kept or refused over the bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
