/*
 * Turns a key's number into its text with a switch generated from the header's list.
 */
#include "platform/fileio/JsonNameID.h"

namespace Pelix::FileIO {

const char* JsonName(JsonNameID id)
{
    switch (id) {
#define PELIX_JSON_NAME_TEXT(name, number)                                                                     \
    case JsonNameID::name:                                                                                     \
        return #name;
        // Two names sharing one number would give duplicate case labels, which do not compile.
        PELIX_JSON_NAME_IDS(PELIX_JSON_NAME_TEXT)
#undef PELIX_JSON_NAME_TEXT
    }
    return nullptr;
}

} // namespace Pelix::FileIO
