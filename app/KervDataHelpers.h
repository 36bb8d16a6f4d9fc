#pragma once

#include "app/KervDocArgs.h"
#include "calc/KervData.h"

#include <QString>

#include <vector>

// Keys of the data-file modules.
namespace KervModuleKey {
enum : int {
    History = 10,
    JsonSchema = 12,
    Version = 200001,
    Units = 200020,
    Nodes = 205010,
    Materials = 205020,
    Struts = 205030,
    Loads = 205040,
    WallLoads = 205045,
    Stages = 205050,
    Mefp = 205060,
    PlotList = 205070,
    PartialFactors = 205080,
    Results = 205100,
    NodeGeneration = 205136,
    IntegralBridgeData = 205138,
    KDHCurves = 205139,
    RDHCurves = 205140,
    IBResults = 205141,
    StabilityResults = 205142,
    KervResults = 205144,
    PartialFactorSets = 205147,
    StabilityOptions = 205150,
};
}

// The description of a module key ("Materials"); the key itself when unknown.
QString KervModuleDescription(int key);
// A JSON module that carries the name of a module of this version under
// another key (known or not), or the key of a module of this version under
// another name, fails the read: false. Read by its key, it would be taken for
// another module (or read beside the one of that name, twice), or dropped,
// unseen.
bool JsonModuleKeyFitsName(Pelix::FileIO::CDataFile& file, const Pelix::FileIO::ModuleHeader& header);
// A module of a known key read a second time would add its records to those
// read (a second list of struts) or replace them; one whose record version is
// below the first (1) would be read by no version's rules. Either fails the
// read: false. Otherwise the key is kept as read.
bool ModuleFrameReadable(Pelix::FileIO::CDataFile& file, const Pelix::FileIO::ModuleHeader& header,
                         CKervDocArgs& args);
// A JSON module whose key no helper reads is skipped with a warning naming it.
void WarnUnreadJsonModule(Pelix::FileIO::CDataFile& file, const Pelix::FileIO::ModuleHeader& header);
// The helper that reads a module key; null for a key of no module.
std::unique_ptr<Pelix::FileIO::DataItemHelper> MakeKervReadHelper(int key, CKervDocArgs& args);

// Base of the document's module helpers: key, description, record version
// and the argument block of the read or write in progress.
class KervItemHelper : public Pelix::FileIO::DataItemHelper
{
public:
    KervItemHelper(CKervDocArgs& args, int key, bool records, int version = 1);

    const QString& GetDataDescription() const override { return m_description; }
    const int& GetDataKey() const override { return m_key; }
    int GetDataBinary() const override { return m_version; }
    int GetNumDataItems() const override { return 1; }
    int StartElementRecord() override { return m_records ? 0 : 1; }
    // A JSON record reads as a binary one unless the module says otherwise.
    int ReadJsonDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override
    {
        return ReadDataElementRecord(file, i, version);
    }

protected:
    KervData& Model() const { return *m_args.m_pModel; }
    bool OldFormat() const { return m_args.WriteOldFormat(); }
    // The first result set, made when there is none.
    Pelix::Data::VekKervSetResult& FirstResultSet() const;
    // Tells the user (unless under automation).
    void Tell(const QString& text) const;
    // A record index used as a stage index: false, after a message, when
    // there is no such stage (the record is then skipped).
    bool CheckStageIndex(Pelix::FileIO::CDataFile& file, int index) const;

    CKervDocArgs& m_args;

private:
    int m_key;
    QString m_description;
    bool m_records;
    int m_version;
};

// A module of one entity per record.
template <class T> class KervListHelper : public KervItemHelper
{
public:
    using KervItemHelper::KervItemHelper;

    int GetNumDataItems() const override { return static_cast<int>(List().size()); }
    int WriteDataElementRecord(Pelix::FileIO::CDataFile& file, int i) override
    {
        List()[static_cast<std::size_t>(i)].Write(file, GetDataBinary());
        file.WriteEnd();
        return 1;
    }
    int ReadDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override
    {
        T item;
        item.Read(file, version);
        file.ReadEnd();
        if (!file.Failed())
            Append(i, std::move(item));
        return 1;
    }

protected:
    virtual std::vector<T>& List() const = 0;
    virtual void Append(int, T&& item) { List().push_back(std::move(item)); }
};

// A module of one entity.
template <class T> class KervElementHelper : public KervItemHelper
{
public:
    KervElementHelper(CKervDocArgs& args, int key, int version) : KervItemHelper(args, key, false, version) {}

    int WriteDataElement(Pelix::FileIO::CDataFile& file) override
    {
        Element().Write(file, GetDataBinary());
        return 1;
    }
    int ReadDataElements(Pelix::FileIO::CDataFile& file, int, int version) override
    {
        Element().Read(file, version);
        file.ReadEnd();
        return 1;
    }

protected:
    virtual T& Element() const = 0;
};

// ---- helpers of the data library's own modules

class DataHelperJsonSchema : public KervItemHelper
{
public:
    explicit DataHelperJsonSchema(CKervDocArgs& args) : KervItemHelper(args, KervModuleKey::JsonSchema, false) {}
    int WriteDataElement(Pelix::FileIO::CDataFile& file) override;
    // The schema's name and version are for other readers: skipped.
    int ReadDataElements(Pelix::FileIO::CDataFile& file, int, int) override
    {
        file.SkipRecord();
        return 1;
    }
};

class DataHelperHistory : public KervItemHelper
{
public:
    explicit DataHelperHistory(CKervDocArgs& args) : KervItemHelper(args, KervModuleKey::History, true) {}
    int GetNumDataItems() const override;
    int WriteDataElementRecord(Pelix::FileIO::CDataFile& file, int i) override;
    int ReadDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override;
};

class DataHelperVekUnit : public KervItemHelper
{
public:
    explicit DataHelperVekUnit(CKervDocArgs& args) : KervItemHelper(args, KervModuleKey::Units, true) {}
    int GetNumDataItems() const override;
    int WriteDataElementRecord(Pelix::FileIO::CDataFile& file, int i) override;
    int ReadDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override;
};

// ---- modules written by a save

class KervVersionDataHelper : public KervElementHelper<Pelix::Data::VekVersion>
{
public:
    explicit KervVersionDataHelper(CKervDocArgs& args) : KervElementHelper(args, KervModuleKey::Version, 1) {}

protected:
    Pelix::Data::VekVersion& Element() const override { return Model().m_version; }
};

class KervMaterialsDataHelper : public KervListHelper<Pelix::Data::VekKervMaterial>
{
public:
    explicit KervMaterialsDataHelper(CKervDocArgs& args) : KervListHelper(args, KervModuleKey::Materials, true) {}
    int GetDataBinary() const override;

protected:
    std::vector<Pelix::Data::VekKervMaterial>& List() const override { return Model().m_materials; }
};

class KervStrutsDataHelper : public KervListHelper<Pelix::Data::VekKervStrut>
{
public:
    explicit KervStrutsDataHelper(CKervDocArgs& args) : KervListHelper(args, KervModuleKey::Struts, true) {}
    bool CanWrite() const override { return !Model().m_struts.empty(); }
    int GetDataBinary() const override;

protected:
    std::vector<Pelix::Data::VekKervStrut>& List() const override { return Model().m_struts; }
};

class KervLoadsDataHelper : public KervListHelper<Pelix::Data::VekSurcharge>
{
public:
    explicit KervLoadsDataHelper(CKervDocArgs& args) : KervListHelper(args, KervModuleKey::Loads, true) {}
    int GetDataBinary() const override;
    int ReadDataElement(Pelix::FileIO::CDataFile& file, int count, int version) override;

protected:
    std::vector<Pelix::Data::VekSurcharge>& List() const override { return Model().m_surcharges; }
};

class KervWallLoadsDataHelper : public KervListHelper<Pelix::Data::VekKervWallLoad>
{
public:
    explicit KervWallLoadsDataHelper(CKervDocArgs& args)
        : KervListHelper(args, KervModuleKey::WallLoads, true, Pelix::Data::VekKervWallLoad::c_iVers)
    {
    }

protected:
    std::vector<Pelix::Data::VekKervWallLoad>& List() const override { return Model().m_wallLoads; }
};

class KervStagesDataHelper : public KervListHelper<Pelix::Data::VekKervStage>
{
public:
    explicit KervStagesDataHelper(CKervDocArgs& args) : KervListHelper(args, KervModuleKey::Stages, true) {}
    int GetDataBinary() const override;
    int ReadDataElement(Pelix::FileIO::CDataFile& file, int count, int version) override;
    int ReadDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override;

protected:
    std::vector<Pelix::Data::VekKervStage>& List() const override { return Model().m_stages; }
    // Record 0 replaces the document's first stage.
    void Append(int index, Pelix::Data::VekKervStage&& stage) override;

private:
    void CheckOldNodeCount(Pelix::FileIO::CDataFile& file, const Pelix::Data::VekKervStage& stage, int index) const;
    void ApplyOldNodeLevels();
};

class KervResultsMasterDataHelper : public KervListHelper<Pelix::Data::VekKervSetResult>
{
public:
    explicit KervResultsMasterDataHelper(CKervDocArgs& args)
        : KervListHelper(args, KervModuleKey::KervResults, true, Pelix::Data::VekKervSetResult::c_iVers)
    {
    }
    bool CanWrite() const override { return !OldFormat() && !Model().m_setResults.empty(); }
    // JSON: the JSON results of the set.
    int WriteDataElementRecord(Pelix::FileIO::CDataFile& file, int i) override;
    int ReadJsonDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override;

protected:
    std::vector<Pelix::Data::VekKervSetResult>& List() const override { return Model().m_setResults; }
};

class KervPlotListDataHelper : public KervItemHelper
{
public:
    explicit KervPlotListDataHelper(CKervDocArgs& args) : KervItemHelper(args, KervModuleKey::PlotList, true) {}
    bool CanWrite() const override { return OldFormat(); }
    int GetNumDataItems() const override { return static_cast<int>(Model().m_stages.size()); }
    int WriteDataElementRecord(Pelix::FileIO::CDataFile& file, int i) override;
    int ReadDataElement(Pelix::FileIO::CDataFile& file, int count, int version) override;
    int ReadDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override;
};

class KervPartialfactorsetsDataHelper : public KervListHelper<Pelix::Data::VekPartialFactorSet>
{
public:
    explicit KervPartialfactorsetsDataHelper(CKervDocArgs& args)
        : KervListHelper(args, KervModuleKey::PartialFactorSets, true)
    {
    }
    bool CanWrite() const override { return GetNumDataItemsToWrite() > 0; }
    int GetNumDataItemsToWrite() const override;
    int WriteDataElementRecord(Pelix::FileIO::CDataFile& file, int i) override;

protected:
    std::vector<Pelix::Data::VekPartialFactorSet>& List() const override { return Model().m_factorSets; }
    // A built-in set only gives its use-in-analysis flag to the model's set.
    void Append(int index, Pelix::Data::VekPartialFactorSet&& set) override;

private:
    bool Skipped(const Pelix::Data::VekPartialFactorSet& set) const;
};

class KervNodeGenerationDataHelper : public KervElementHelper<Pelix::Data::VekKervNodeGenParam>
{
public:
    explicit KervNodeGenerationDataHelper(CKervDocArgs& args)
        : KervElementHelper(args, KervModuleKey::NodeGeneration, Pelix::Data::VekKervNodeGenParam::c_iVers)
    {
    }
    bool CanWrite() const override { return !OldFormat(); }

protected:
    Pelix::Data::VekKervNodeGenParam& Element() const override { return Model().m_nodeGenParams; }
};

class KervIntegralBridgeDataHelper : public KervElementHelper<Pelix::Data::VekKervIntegralBridgeData>
{
public:
    explicit KervIntegralBridgeDataHelper(CKervDocArgs& args)
        : KervElementHelper(args, KervModuleKey::IntegralBridgeData, Pelix::Data::VekKervIntegralBridgeData::c_iVers)
    {
    }
    bool CanWrite() const override { return !OldFormat(); }

protected:
    Pelix::Data::VekKervIntegralBridgeData& Element() const override { return Model().m_integralBridgeData; }
};

// The stability check's options: the interval and iteration limit the user
// last confirmed, which its dialog offers again.
class KervStabilityOptionsDataHelper : public KervElementHelper<Pelix::Data::VekTolvanAnalysisOptions>
{
public:
    explicit KervStabilityOptionsDataHelper(CKervDocArgs& args)
        : KervElementHelper(args, KervModuleKey::StabilityOptions, Pelix::Data::VekTolvanAnalysisOptions::c_iVers)
    {
    }
    bool CanWrite() const override { return !OldFormat(); }

protected:
    Pelix::Data::VekTolvanAnalysisOptions& Element() const override { return Model().m_tolvanOptions; }
};

// ---- modules only older files hold (never written)

class KervNodesDataHelper : public KervItemHelper
{
public:
    explicit KervNodesDataHelper(CKervDocArgs& args) : KervItemHelper(args, KervModuleKey::Nodes, true) {}
    bool CanWrite() const override { return false; }
    int ReadDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override;
    int ReadJsonDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override;
};

class KervMefpDataHelper : public KervItemHelper
{
public:
    explicit KervMefpDataHelper(CKervDocArgs& args) : KervItemHelper(args, KervModuleKey::Mefp, true) {}
    bool CanWrite() const override { return false; }
    int ReadDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override;
};

class KervPartialFactorsDataHelper : public KervElementHelper<Pelix::Data::VekKervFactSafetyValues>
{
public:
    explicit KervPartialFactorsDataHelper(CKervDocArgs& args)
        : KervElementHelper(args, KervModuleKey::PartialFactors, 1)
    {
    }
    bool CanWrite() const override { return false; }
    int ReadDataElements(Pelix::FileIO::CDataFile& file, int count, int version) override;

protected:
    Pelix::Data::VekKervFactSafetyValues& Element() const override { return Model().m_factSafetyValues; }
};

class KervResultsDataHelper : public KervListHelper<Pelix::Data::VekKervResult>
{
public:
    explicit KervResultsDataHelper(CKervDocArgs& args) : KervListHelper(args, KervModuleKey::Results, true) {}
    bool CanWrite() const override { return false; }
    int ReadDataElement(Pelix::FileIO::CDataFile& file, int count, int version) override;

protected:
    std::vector<Pelix::Data::VekKervResult>& List() const override { return FirstResultSet().m_vResults; }
};

class KervIBResultsDataHelper : public KervItemHelper
{
public:
    explicit KervIBResultsDataHelper(CKervDocArgs& args) : KervItemHelper(args, KervModuleKey::IBResults, false) {}
    bool CanWrite() const override { return false; }
    int ReadDataElements(Pelix::FileIO::CDataFile& file, int count, int version) override;
};

class KervStabResultsDataHelper : public KervListHelper<Pelix::Data::VekKervStabilityResult>
{
public:
    explicit KervStabResultsDataHelper(CKervDocArgs& args)
        : KervListHelper(args, KervModuleKey::StabilityResults, true)
    {
    }
    bool CanWrite() const override { return false; }
    int ReadDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override;
    int ReadJsonDataElementRecord(Pelix::FileIO::CDataFile& file, int i, int version) override;

protected:
    std::vector<Pelix::Data::VekKervStabilityResult>& List() const override { return FirstResultSet().m_vStabResults; }
};

// The K*d ("K DH Curves") and RF,G ("R DH Curves") curves of older files.
class KervCurvesDataHelper : public KervListHelper<Pelix::Data::VekCurve>
{
public:
    KervCurvesDataHelper(CKervDocArgs& args, int key) : KervListHelper(args, key, true) {}
    bool CanWrite() const override { return false; }

protected:
    std::vector<Pelix::Data::VekCurve>& List() const override;
};
