#pragma once

// Shared pieces of the engine tests: a recording callback, a run helper and
// the wall equilibrium of a stage result.
#include "calc/CKervAnalysis.h"
#include "WallModel.h"

#include <QStringList>

#include <cmath>

namespace analysistest {

struct RecordingCallback : IAnalysisCallback
{
    void LogFeature(const QString& tag) override { tags << tag; }
    void OnStageStart(int stage) override { stages.push_back(stage); }
    void OnIntegralBridgeProgress(const QString& text) override { progress << text; }
    void AddMessage(const QString& text) override { messages << text; }
    void ShowError(const QString& text) override { errors << text; }
    void OnAnalysisComplete() override { ++completed; }

    QStringList tags, progress, messages, errors;
    std::vector<int> stages;
    int completed = 0;
};

// Runs factor set 0 into result set 0.
inline bool Analyse(KervData& model, IAnalysisCallback* callback = nullptr, bool reuse = false)
{
    CKervAnalysis analysis(callback, &model, 0, 0, reuse);
    analysis.DoLogging();
    return analysis.Do();
}

inline const Pelix::Data::VekKervResult& StageResult(const KervData& model, int stage)
{
    return model.m_setResults.at(0).m_vResults.at(stage);
}

// Net horizontal force and moment (about the top node) on the wall nodes
// 0..toe of a stage result: soil forces from the stored stresses and pore
// pressures over each tributary length, minus strut and wall-load forces
// (both act towards the left for positive values).
struct Balance
{
    double force = 0.0;
    double moment = 0.0;
    double scale = 0.0; // sum of the magnitudes, for a relative tolerance
};

inline Balance WallBalance(const wallmodel::WallModel& w, int stage, int toe)
{
    const KervData& model = w.model;
    const Pelix::Data::VekKervResult& r = StageResult(model, stage);
    const bool springs = model.m_stages[stage].m_Analysis.m_nAnalysisMethod == 2;
    Balance b;
    auto add = [&](int node, double f) {
        b.force += f;
        b.moment += f * (w.Level(0) - w.Level(node));
        b.scale += std::abs(f);
    };
    for (int i = 0; i <= toe; ++i) {
        const Pelix::Data::VekKervNodeResult& n = r.m_vNodeResults[i];
        const double t = w.Tributary(i, springs ? toe : -1);
        add(i, (n.m_dHorizStressLeft + n.m_dPorePressureLeft) * t - (n.m_dHorizStressRight + n.m_dPorePressureRight) * t);
    }
    for (size_t j = 0; j < model.m_struts.size(); ++j) {
        const Pelix::Data::VekKervStrut& s = model.m_struts[j];
        if (s.m_nStageIn >= 0 && s.m_nStageIn <= stage)
            add(s.m_nNodeStrut - 1, -s.StrCos() * r.m_vStrutResults[j].m_dStrutForce);
    }
    for (const Pelix::Data::VekKervWallLoad& load : model.m_wallLoads)
        if (load.LoadInStage(stage))
            for (int i = 0; i < w.Nodes(); ++i)
                add(i, -load.GetNodeForce(i));
    return b;
}

} // namespace analysistest
