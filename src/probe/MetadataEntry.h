// One labelled container tag of a probed file ("Title", "Encoder"...).
#pragma once

#include <QString>

namespace tonvale {

struct MetadataEntry {
    QString key;
    QString value;

    friend bool operator==(const MetadataEntry &, const MetadataEntry &) = default;
};

} // namespace tonvale
