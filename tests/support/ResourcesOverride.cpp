// TONVALE_RESOURCES set for a while and put back.
#include "support/ResourcesOverride.h"

#include "tools/Resources.h"

#include <QFile>

namespace tonvale::test {

// Whether the variable was set is kept apart from its value, because qgetenv gives an empty array
// both when it is unset and when it is set but empty.
ResourcesOverride::ResourcesOverride(const QString &folder)
    : previous_(qgetenv(Resources::overrideVariable)),
      hadPrevious_(qEnvironmentVariableIsSet(Resources::overrideVariable))
{
    qputenv(Resources::overrideVariable, QFile::encodeName(folder));
}

ResourcesOverride::~ResourcesOverride()
{
    // An unset variable is unset again rather than set to empty.
    if (hadPrevious_)
        qputenv(Resources::overrideVariable, previous_);
    else
        qunsetenv(Resources::overrideVariable);
}

} // namespace tonvale::test
