#pragma once

#include "platform/fileio/DataItemHelper.h"
#include "platform/fileio/VuDoc.h"

#include <array>
#include <memory>
#include <set>
#include <vector>

class KervData;
class IKervDocUIServices;

namespace Pelix::Data {
class CHistory;
}

// The state that one read or one write of a document shares between its
// module helpers.
class CKervDocArgs : public Pelix::CVuDocArgs
{
public:
    CKervDocArgs(KervData* model, bool* oldResults, const bool* writeOldFormat, bool automation,
                 IKervDocUIServices* ui);
    ~CKervDocArgs() override;

    // The fourteen helpers of a save, in write order.
    const std::vector<std::unique_ptr<Pelix::FileIO::DataItemHelper>>& Helpers() const { return m_helpers; }

    bool WriteOldFormat() const { return m_pWriteOldFormat && *m_pWriteOldFormat; }

    KervData* m_pModel;
    std::vector<std::array<double, 3>> m_oldNodeRecords;
    std::vector<int> m_plotList;
    int m_loadsRecordVersion = 0;
    bool* m_pOldResults;
    bool m_oldPartialFactorsRead = false;
    bool m_historyRead = false;
    std::set<int> m_modulesRead;  // the keys of the modules read
    const bool* m_pWriteOldFormat;
    bool m_automation;
    Pelix::Data::CHistory* m_pHistory;
    IKervDocUIServices* m_pUI;

private:
    void BuildHelperList();

    std::vector<std::unique_ptr<Pelix::FileIO::DataItemHelper>> m_helpers;
};
