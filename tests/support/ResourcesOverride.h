// Points the programs (the app, the command line and the core under test) at a
// resources folder of the test's own for a while.
#pragma once

#include <QByteArray>
#include <QString>

namespace tonvale::test {

// Sets TONVALE_RESOURCES for as long as it lives, then puts the old value back.
class ResourcesOverride {
public:
    explicit ResourcesOverride(const QString &folder);
    ~ResourcesOverride();
    ResourcesOverride(const ResourcesOverride &) = delete;
    ResourcesOverride &operator=(const ResourcesOverride &) = delete;

private:
    QByteArray previous_;
    bool hadPrevious_;
};

} // namespace tonvale::test
