// Where the main window was and what it showed when it closed: size, position, whether it
// was maximised and its current tab (by the page's object name, since the tabs can move).
#ifndef BRELVIK_SETTINGS_WINDOWSTATE_H
#define BRELVIK_SETTINGS_WINDOWSTATE_H

#include "settings/abstractpersistentitem.h"

#include <QRect>

class WindowState : public AbstractPersistentItem
{
public:
    QString groupName() const override;
    QMap<QString, QString> toMap() const override;
    void fromMap(const QMap<QString, QString>& map) override;

    QRect geometry; // the normal (not maximised) geometry; invalid when none is stored
    bool maximized = false;
    QString tab;
};

#endif
