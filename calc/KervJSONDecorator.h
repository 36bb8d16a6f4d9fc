#pragma once

#include "platform/data/JSONDecorator.h"

#include <vector>

namespace Pelix::Data {
class VekKervNode;
class VekKervNodeResult;
class VekKervResult;
class VekKervSetResult;
class VekKervStage;
} // namespace Pelix::Data

// Writes a result set, its stage results and node results as JSON results
// into a JSON data file. Keys are JSON name ids; the last bool of each
// writer is passed on to the data library's writers.
class KervJSONDecorator : public Pelix::Data::JSONDecorator
{
public:
    KervJSONDecorator() = default;
    KervJSONDecorator(const KervJSONDecorator&) = default;
    KervJSONDecorator& operator=(const KervJSONDecorator&) = default;
    ~KervJSONDecorator() override;

    // Stage result i goes with model stage i; a result beyond the model's
    // stages is written without a stage of its own.
    static void WriteVekKervSetResultJson(Pelix::FileIO::CDataFile& file,
                                          const std::vector<Pelix::Data::VekKervStage>& stages,
                                          const Pelix::Data::VekKervSetResult& set, bool option);
    static void WriteVekKervResultJson(Pelix::FileIO::CDataFile& file, const Pelix::Data::VekKervStage& stage,
                                       const Pelix::Data::VekKervResult& result, bool option);
    // The node's own data only when the application's preferences ask for it.
    static void WriteVekKervNodeResultJson(Pelix::FileIO::CDataFile& file, const Pelix::Data::VekKervNode& node,
                                           const Pelix::Data::VekKervNodeResult& result, bool option);
};
