#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace platform {

class PickerView;

// One row of a picker's wheel. Each row is a widget of its own so that
// assistive technologies list every row by its title, say which one is
// chosen, and can choose one with their press action. The picker places the
// rows and takes every pointer event itself.
class PickerViewRow : public QWidget {
    Q_OBJECT
public:
    PickerViewRow(PickerView* picker, int row, int component);

    PickerView* pickerView() const { return m_picker; }
    int row() const { return m_row; }
    int component() const { return m_component; }

    QString title() const { return m_title; }
    // An invalid colour draws in the palette's text colour.
    QColor titleColor() const { return m_color; }
    void setTitle(const QString& title, const QColor& color);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // How far the row sits from the wheel's centre, in rows: rows further out fade.
    void setDistance(double rows);

    // The row was chosen from outside the pointer and keyboard (an assistive
    // technology's press action).
    void requestActivation();

signals:
    void activationRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PickerView* m_picker;
    int m_row;
    int m_component;
    QString m_title;
    QColor m_color;
    bool m_selected = false;
    double m_distance = 0;
};

} // namespace platform
