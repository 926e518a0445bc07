#pragma once

#include <QIcon>
#include <QSlider>

// A slider whose thumb shows an image of the asset catalogue, and another one
// while it is held; without images it shows the platform's own thumb.
class UISliderX : public QSlider {
    Q_OBJECT
    Q_PROPERTY(QIcon thumbImage READ thumbImage WRITE setThumbImage)
    Q_PROPERTY(QIcon thumbHighlightedImage READ thumbHighlightedImage WRITE setThumbHighlightedImage)
public:
    enum class ControlState { Normal = 0, Highlighted = 1 };

    explicit UISliderX(QWidget* parent = nullptr);

    QIcon thumbImage() const { return m_thumbImage; }
    void setThumbImage(const QIcon& image);
    QIcon thumbHighlightedImage() const { return m_thumbHighlightedImage; }
    void setThumbHighlightedImage(const QIcon& image);

    // The thumb image in use for a state; a null icon means the platform's own thumb.
    QIcon thumbImageForState(ControlState state) const;
    void setThumbImageForState(const QIcon& image, ControlState state);

    // The size a thumb image is drawn at.
    static QSize thumbSize(const QIcon& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyThumbImages();

    QIcon m_thumbImage;
    QIcon m_thumbHighlightedImage;
    QIcon m_normalThumb;
    QIcon m_highlightedThumb;
};
