#pragma once

#include <QColor>
#include <QLabel>
#include <QList>

namespace nuvaro {

/// @brief A label that acts as a link: a pointing hand over it, `hovered()` while the mouse
/// moves over it, `clicked()` on a left click inside it, and, since it takes focus, on Enter or
/// Space.
class LinkLabel final : public QLabel {
    Q_OBJECT

  public:
    explicit LinkLabel(QWidget* parent = nullptr);

    /// Acts as a click does.
    void Activate();

  signals:
    void hovered();
    void clicked();

  protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

/// @brief The links of one window: the one the mouse moves over takes the hover colour (and an
/// underline where asked); a mouse move over the bare area around them puts them all back in
/// their own colour. Where the links are lit in turn, a move over one link also puts the others
/// back; otherwise they stay lit until the area is reached.
class LinkGroup final : public QObject {
  public:
    struct Look {
        QColor normal;
        QColor hover;
        bool underlineOnHover = false;
        bool litInTurn = false;
    };

    LinkGroup(QWidget* area, const Look& look, const QList<LinkLabel*>& links);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Light(LinkLabel* link, bool lit);
    void PutAllBack();

    Look m_look;
    QList<LinkLabel*> m_links;
};

}  // namespace nuvaro
