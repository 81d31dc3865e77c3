// The stored settings: the keys a user's settings file holds, the value of a setting
// never written, and what a stored value reads as.
#pragma once

#include <QObject>

namespace tonvale {

class SettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void readsTheStoredValueOrTheDefault_data();
    void readsTheStoredValueOrTheDefault();
};

} // namespace tonvale
