#pragma once

#include "platform/core/IndexPath.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QToolButton;
class QVariantAnimation;

namespace platform {

class TableView;

// One row of a table. A cell is a widget that the table reuses for other rows
// once it scrolls out, so a subclass puts its content into contentView() and
// resets per-row state in prepareForReuse(). The table owns its cells.
class TableViewCell : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(platform::TableViewCell::SelectionStyle selectionStyle READ selectionStyle WRITE setSelectionStyle)

public:
    enum class SelectionStyle { None, Default };
    Q_ENUM(SelectionStyle)

    // Width of the strip on the leading edge that the delete control takes while editing.
    static constexpr int editingControlWidth = 44;

    explicit TableViewCell(QWidget* parent = nullptr);
    explicit TableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // The row the cell shows now; empty while it waits for reuse.
    std::optional<IndexPath> indexPath() const { return m_indexPath; }

    // Holds the row's own widgets; it gives way to the delete control while editing.
    QWidget* contentView() const { return m_contentView; }
    QAbstractButton* deleteControl() const;

    // Called when the table hands the cell out again for another row.
    virtual void prepareForReuse();

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    // Shown while a finger (or the mouse button) rests on the row.
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    // True while the cell shows its delete control.
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated = false);

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    // An invalid colour (the default) lets the table's background show through.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    // The height the content needs at the given width, for rows sized to their content.
    virtual int fittingHeight(int width) const;
    // What a screen reader announces for the row when no accessible name is set:
    // the texts of the content's labels, fields and buttons in order.
    virtual QString accessibleSummary() const;

    // The row was activated from outside the pointer and keyboard (an assistive
    // technology's press action); the table treats it as a tap.
    void requestActivation();

signals:
    void deleteControlTriggered();
    void activationRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TableView;

    void setReuseIdentifier(const QString& reuseIdentifier) { m_reuseIdentifier = reuseIdentifier; }
    void setIndexPath(std::optional<IndexPath> indexPath) { m_indexPath = indexPath; }
    void setSeparator(bool visible, const QColor& color);
    void setEditingProgress(qreal progress);
    void layoutParts();

    QString m_reuseIdentifier;
    std::optional<IndexPath> m_indexPath;
    QWidget* m_contentView = nullptr;
    QToolButton* m_deleteControl = nullptr;
    QVariantAnimation* m_editingAnimation = nullptr;
    qreal m_editingProgress = 0.0;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
    bool m_separatorVisible = false;
    QColor m_separatorColor;
    QColor m_backgroundColor;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    // Table bookkeeping: the table that adopted the cell, and whether it waits in the reuse pool.
    TableView* m_table = nullptr;
    bool m_inReusePool = false;
};

} // namespace platform
