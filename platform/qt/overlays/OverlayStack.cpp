/*
 * Keeps the modal overlays of one window in a stacking order and raises them to match it. The
 * stack is a QObject child of the window, so lookups find it among the window's direct children.
 * add records each overlay with a rising serial number. Each overlay's sort key is the chain of
 * (level, serial) pairs from the outermost overlay holding it down to itself. These keys are
 * sorted to give the bottom-to-top order that restack applies and keeperOf scans from the top.
 * Entries hold QPointers, so deleted overlays read null and are skipped.
 */
#include "platform/qt/overlays/OverlayStack.h"

#include "platform/qt/overlays/ModalOverlay.h"

#include <QWidget>

#include <algorithm>

namespace platform {

OverlayStack::OverlayStack(QWidget* window) : QObject(window)
{
    setObjectName(QStringLiteral("overlayStack"));
}

OverlayStack* OverlayStack::find(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    // The stack is a direct child of the top-level window, so the search goes only one level deep;
    // a null widget finds none.
    return widget->window()->findChild<OverlayStack*>(QString(), Qt::FindDirectChildrenOnly);
}

OverlayStack& OverlayStack::of(const QWidget* widget)
{
    if (OverlayStack* stack = find(widget))
        return *stack;
    // Parented to the window, so the window deletes it along with itself.
    return *new OverlayStack(widget->window());
}

void OverlayStack::add(ModalOverlay* overlay)
{
    if (!overlay)
        return;
    const bool known =
        std::any_of(m_entries.begin(), m_entries.end(), [overlay](const Entry& e) { return e.overlay == overlay; });
    if (!known)
        m_entries.push_back({overlay, m_nextSerial++});
    restack();
}

void OverlayStack::remove(ModalOverlay* overlay)
{
    // Entries whose overlay is already deleted go out too, since their QPointer reads null.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [overlay](const Entry& e) { return e.overlay.isNull() || e.overlay == overlay; }),
                    m_entries.end());
}

OverlayStack::Key OverlayStack::keyOf(const ModalOverlay* overlay) const
{
    // From the outermost overlay that holds this one down to the overlay itself.
    Key key;
    // Walks up through the parents; widgets that are not overlays, and overlays never added, add
    // nothing. Example: a progress overlay with serial 5 inside a sheet with serial 3 gets [(sheet
    // level, 3), (progress level, 5)] after the reversal.
    for (const QWidget* w = overlay; w; w = w->parentWidget()) {
        const auto* layer = qobject_cast<const ModalOverlay*>(w);
        if (!layer)
            continue;
        const auto entry =
            std::find_if(m_entries.begin(), m_entries.end(), [layer](const Entry& e) { return e.overlay == layer; });
        if (entry != m_entries.end())
            key.emplace_back(static_cast<int>(layer->level()), entry->serial);
    }
    std::reverse(key.begin(), key.end());
    return key;
}

std::vector<ModalOverlay*> OverlayStack::overlays() const
{
    std::vector<std::pair<Key, ModalOverlay*>> keyed;
    for (const Entry& e : m_entries)
        if (e.overlay)
            keyed.emplace_back(keyOf(e.overlay), e.overlay);
    // An overlay's key extends the key of the overlay that holds it, so it sorts right above it.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ModalOverlay*> ordered;
    ordered.reserve(keyed.size());
    for (const auto& [key, overlay] : keyed)
        ordered.push_back(overlay);
    return ordered;
}

void OverlayStack::restack()
{
    // Raising only reorders siblings, so raising bottom to top puts every
    // overlay in its place among the children of its own parent.
    for (ModalOverlay* overlay : overlays())
        overlay->raise();
}

ModalOverlay* OverlayStack::keeperOf(const QWidget* widget) const
{
    if (!widget)
        return nullptr;
    const auto ordered = overlays();
    // Scanned from the top down, so the first match is the topmost; overlays that are closing fail
    // isOpen and are passed over.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        ModalOverlay* overlay = *it;
        QWidget* host = overlay->host();
        if (overlay->isOpen() && host && (host == widget || host->isAncestorOf(widget)))
            return overlay;
    }
    return nullptr;
}

} // namespace platform
