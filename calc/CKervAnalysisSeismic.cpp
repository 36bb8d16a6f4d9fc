// The seismic loads and passive coefficients of a seismic last stage, from
// the model's seismic members.
#include "calc/CKervAnalysis.h"

#include "calc/CKervAnalysisStatus.h"
#include "calc/KervData.h"

void CKervAnalysis::GenerateSeismicLoads(int stage)
{
    // Stresses come from the result set this analysis fills.
    const QString problem = m_pModel->GenerateSeismicLoads(&FactorSet(), stage, m_nResultSet);
    if (!problem.isEmpty())
        FailWithCause(AnalysisStatus::NotAnalysable, problem);
    // Each set keeps the loads it was analysed with: the next set replaces the model's.
    ResultSet().m_vSeismicLoads = m_pModel->GeneratedSeismicLoads();
}

double CKervAnalysis::SeismicKp(int node, int side) const
{
    return m_pModel->CalculateKp(node, m_nStage, side == 0, &FactorSet());
}
