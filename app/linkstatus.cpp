/*
 * Tracks whether the converter is heard. frameReceived stamps the time and ends a loss, while
 * timeout starts one and builds a text from that time and the adapter's condition. show emits
 * textChanged only when the text differs, and communicationLost and communicationBack fire once
 * per change of state.
 */
#include "app/linkstatus.h"

LinkStatus::LinkStatus(std::function<Adapter()> adapterState, QObject* parent)
    : QObject(parent), adapter(std::move(adapterState)), lastHeard(QDateTime::currentDateTime())
{
}

void LinkStatus::frameReceived()
{
    lastHeard = QDateTime::currentDateTime();
    heardSomething = true;
    if (!lost)
        return;
    lost = false;
    // An empty text clears the warning from the status bar.
    show(QString());
    emit communicationBack();
}

void LinkStatus::restarted()
{
    // While the link is lost, the time of the last real reception is kept, so the message still
    // says how long the converter has been silent.
    if (!lost)
        lastHeard = QDateTime::currentDateTime();
}

void LinkStatus::timeout()
{
    if (!lost) {
        lost = true;
        emit communicationLost();
    }
    const QString since = lastHeard.toString(QStringLiteral("HH:mm:ss"));
    const QString head = heardSomething
                             ? tr("Aucune trame reçue depuis %1").arg(since)
                             : tr("Aucune trame reçue depuis le début de l'écoute (%1)").arg(since);
    switch (adapter()) {
    case Adapter::Working:
        show(head + tr(" : le convertisseur ne répond pas (l'interface CAN fonctionne). Les "
                       "valeurs affichées en gris sont anciennes."));
        break;
    case Adapter::Lost:
        show(head + tr(" : l'interface CAN est perdue (débranchée ?). Une fois l'interface "
                       "rebranchée, faire 'Configuration->Reconnecter'."));
        break;
    case Adapter::Closed:
        show(head + tr(" : aucune interface CAN n'est ouverte. Brancher l'interface puis "
                       "faire 'Configuration->Reconnecter'."));
        break;
    }
}

void LinkStatus::show(const QString& text)
{
    if (text == shown)
        return;
    shown = text;
    emit textChanged(text);
}
