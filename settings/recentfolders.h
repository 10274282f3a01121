// The folder each file dialog showed last, so that the next one opens there. One shared
// item: the dialogs live in several tools, the settings file has one group for them.
#ifndef BRELVIK_SETTINGS_RECENTFOLDERS_H
#define BRELVIK_SETTINGS_RECENTFOLDERS_H

#include "settings/abstractpersistentitem.h"

class RecentFolders : public AbstractPersistentItem
{
public:
    // The one item, registered with the persistence manager (and so loaded) on first use.
    static RecentFolders* instance();

    // Where the dialog named `dialog` should open: its last folder while that still exists,
    // else the home directory.
    static QString folder(const QString& dialog);
    // Records the folder of `chosenPath` (a file the dialog returned) for `dialog`; an empty
    // path (a cancelled dialog) changes nothing.
    static void remember(const QString& dialog, const QString& chosenPath);

    QString groupName() const override;
    QMap<QString, QString> toMap() const override;
    void fromMap(const QMap<QString, QString>& map) override;

private:
    RecentFolders() = default;
    QMap<QString, QString> folders;
};

#endif
