#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <vector>

class QWidget;

namespace platform {

class ModalOverlay;

// The modal overlays open in one window, owned by that window. It decides
// their stacking order: by level (alerts above sheets above progress
// overlays), then by the order in which they opened; an overlay inside another
// one (a progress overlay over a view of a presented screen) sits above that
// one and below everything above it. It also answers which overlay keeps the
// keyboard for a widget: the topmost open overlay whose host holds it.
class OverlayStack : public QObject {
    Q_OBJECT
public:
    explicit OverlayStack(QWidget* window);

    // The stack of the window that holds widget, made for that window when it
    // has none yet (every PhoneWindow has its own from the start).
    static OverlayStack& of(const QWidget* widget);
    // The same, but nullptr instead of making one.
    static OverlayStack* find(const QWidget* widget);

    // Takes an overlay into the stack and puts every overlay in its place.
    void add(ModalOverlay* overlay);
    void remove(ModalOverlay* overlay);
    // Raises each overlay into its place again, for instance after a new
    // widget was placed over one.
    void restack();

    // Bottom to top, open and closing alike.
    std::vector<ModalOverlay*> overlays() const;
    // The topmost open overlay whose host is widget or holds it; nullptr when
    // no open overlay covers it.
    ModalOverlay* keeperOf(const QWidget* widget) const;

private:
    using Key = std::vector<std::pair<int, std::uint64_t>>;
    Key keyOf(const ModalOverlay* overlay) const;

    struct Entry {
        QPointer<ModalOverlay> overlay;
        std::uint64_t serial;
    };
    std::vector<Entry> m_entries;
    std::uint64_t m_nextSerial = 0;
};

} // namespace platform
