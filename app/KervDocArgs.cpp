/*
 * Builds the state that the module helpers of one document read or write share: borrowed pointers
 * to the model, its history, the caller's flags and the UI, plus the helper list. Each helper is
 * constructed with a reference to this object, so this object has to outlive them.
 */
#include "app/KervDocArgs.h"

#include "app/KervDataHelpers.h"
#include "calc/KervData.h"

// model must not be null, because its history is fetched here. writeOldFormat may be null, which
// WriteOldFormat() reads as false; otherwise the flag is read at each call, so a later change by
// its owner is seen.
CKervDocArgs::CKervDocArgs(KervData* model, bool* oldResults, const bool* writeOldFormat, bool automation,
                           IKervDocUIServices* ui)
    : m_pModel(model),
      m_pOldResults(oldResults),
      m_pWriteOldFormat(writeOldFormat),
      m_automation(automation),
      m_pHistory(&model->History()),
      m_pUI(ui)
{
    BuildHelperList();
}

// m_helpers is the last member declared, so the helpers are destroyed while the other members
// still exist. The raw pointers are not deleted.
CKervDocArgs::~CKervDocArgs() = default;

void CKervDocArgs::BuildHelperList()
{
    // The order of these calls is the order of Helpers(). Nothing clears the list first, so a
    // second call would add every helper twice.
    m_helpers.push_back(std::make_unique<DataHelperJsonSchema>(*this));
    m_helpers.push_back(std::make_unique<DataHelperHistory>(*this));
    m_helpers.push_back(std::make_unique<KervVersionDataHelper>(*this));
    m_helpers.push_back(std::make_unique<DataHelperVekUnit>(*this));
    m_helpers.push_back(std::make_unique<KervMaterialsDataHelper>(*this));
    m_helpers.push_back(std::make_unique<KervStrutsDataHelper>(*this));
    m_helpers.push_back(std::make_unique<KervLoadsDataHelper>(*this));
    m_helpers.push_back(std::make_unique<KervWallLoadsDataHelper>(*this));
    m_helpers.push_back(std::make_unique<KervStagesDataHelper>(*this));
    m_helpers.push_back(std::make_unique<KervResultsMasterDataHelper>(*this));
    m_helpers.push_back(std::make_unique<KervPlotListDataHelper>(*this));
    m_helpers.push_back(std::make_unique<KervPartialfactorsetsDataHelper>(*this));
    m_helpers.push_back(std::make_unique<KervNodeGenerationDataHelper>(*this));
    m_helpers.push_back(std::make_unique<KervIntegralBridgeDataHelper>(*this));
    m_helpers.push_back(std::make_unique<KervStabilityOptionsDataHelper>(*this));
}
