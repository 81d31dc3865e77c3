// Theme icons with shipped fallbacks.
#include "app/ToolBarIcons.h"

#include "tools/Resources.h"

#include <QAction>
#include <QIcon>

namespace tonvale {

namespace {

QIcon themed(const QString &name)
{
    // The shipped fallback is the resource with the theme name plus ".svg".
    const auto shipped = Resources::path(name + QStringLiteral(".svg"));
    // If there is no such resource, the fallback is an empty icon.
    return QIcon::fromTheme(name, shipped ? QIcon(*shipped) : QIcon());
}

} // namespace

// Each action gets the theme icon, falling back to the shipped picture.
void ToolBarIcons::give(QAction *open, QAction *remove, QAction *save, QAction *help)
{
    open->setIcon(themed(QStringLiteral("document-open")));
    remove->setIcon(themed(QStringLiteral("list-remove")));
    save->setIcon(themed(QStringLiteral("document-save")));
    help->setIcon(themed(QStringLiteral("help-contents")));
}

} // namespace tonvale
