#pragma once

#include "platform/data/CModelData.h"
#include "platform/fileio/DataFile.h"

namespace Pelix {

// The header of a data file: the program and its version, the file
// version and the job titles of the model, in the file format version given.
void WritePelixHeader(FileIO::CDataFile& file, const CModelData& model,
                      int formatVersion = FileIO::kFileFormatVersion);
// Reads the header into the model's program titles and job titles; false
// when the file is not a data file of this program.
bool ReadPelixHeader(FileIO::CDataFile& file, CModelData& model);

} // namespace Pelix
