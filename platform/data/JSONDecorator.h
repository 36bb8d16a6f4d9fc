#pragma once

#include "platform/fileio/DataFile.h"
#include "platform/fileio/FieldIO.h"

#include <vector>

namespace Pelix {
class BaseEntity;
}

namespace Pelix::Data {

class VekKervCalcDetail;
class VekKervIntegralBridgeResults;
class VekKervNode;
class VekKervSetResult;
class VekKervStabilityResult;
class VekKervStrutResult;
class VekPartialFactorSet;

// JSON results: writers of the entities inside a result set, and the reader
// of a whole result set as the calculation library's results writer writes
// it. The final bool of each is the caller's writing option; nothing here
// depends on it.
class JSONDecorator
{
public:
    JSONDecorator() = default;
    JSONDecorator(const JSONDecorator&) = default;
    JSONDecorator& operator=(const JSONDecorator&) = default;
    virtual ~JSONDecorator() = default;

    // The entity's own id.
    static void WriteCFlagsJson(FileIO::CDataFile& file, const BaseEntity& entity, bool);
    static void WriteVekKervCalcDetailJson(FileIO::CDataFile& file, const VekKervCalcDetail& detail, bool);
    static void WriteVekKervStrutResultJson(FileIO::CDataFile& file, const VekKervStrutResult& result, bool);
    static void WriteVekKervStabilityResultJson(FileIO::CDataFile& file, const VekKervStabilityResult& result,
                                                bool);
    static void WriteVekPartialFactorSetJson(FileIO::CDataFile& file, const VekPartialFactorSet& set, bool);
    static void WriteVekKervIntegralBridgeResultsJson(FileIO::CDataFile& file,
                                                      const VekKervIntegralBridgeResults& results, bool);
    static void WriteVekKervNodeJson(FileIO::CDataFile& file, const VekKervNode& node, bool);

    // Reads one result set written by the results writer; keys absent from
    // the file (the lists it leaves out when empty) read as empty. A list of
    // a later record version than version is not read.
    static void ReadVekKervSetResultJson(FileIO::CDataFile& file, VekKervSetResult& set, bool,
                                         int version = FileIO::kLatestVersion);

    // An entity's record as an object under id (an element inside an array).
    template <class Entity>
    static void WriteEntityJson(FileIO::CDataFile& file, FileIO::JsonNameID id, const Entity& entity)
    {
        file.WriteObjectStart(id, Dimension::None);
        entity.Write(file);
        file.WriteObjectEnd(Dimension::None);
    }

    // Writes a list as an array under id, nothing when it is empty.
    template <class List, class Element>
    static void WriteListJson(FileIO::CDataFile& file, FileIO::JsonNameID id, const List& list, Element&& element)
    {
        if (list.empty())
            return;
        file.WriteArrayStart(id, Dimension::None);
        for (std::size_t i = 0; i < static_cast<std::size_t>(list.size()); ++i)
            element(i);
        file.WriteArrayEnd(Dimension::None);
    }
};

} // namespace Pelix::Data
