// TONVALE_RESOURCES set for a while and put back.
#include "support/app/ResourcesOverride.h"

#include <QFile>

namespace tonvale::test {

ResourcesOverride::ResourcesOverride(const QString &folder)
    : previous_(qgetenv("TONVALE_RESOURCES")), hadPrevious_(qEnvironmentVariableIsSet("TONVALE_RESOURCES"))
{
    qputenv("TONVALE_RESOURCES", QFile::encodeName(folder));
}

ResourcesOverride::~ResourcesOverride()
{
    if (hadPrevious_)
        qputenv("TONVALE_RESOURCES", previous_);
    else
        qunsetenv("TONVALE_RESOURCES");
}

} // namespace tonvale::test
