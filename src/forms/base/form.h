#pragma once

#include <QDialog>

#include <vector>

class QKeyEvent;

namespace forms {

// The toolkit form under the module's base windows. It gives its descendants the window events as
// overridable operations, all run through the handler dispatcher:
//  - FormCreate once the window is complete, before it is first shown (at its first polish);
//  - FormShow each time it is shown;
//  - FormDestroy when it is released with deleteLater (the module's windows are);
//  - FormKeyPress for each typed character of the window's controls when KeyPreview is on, before the
//    control sees it; clearing the character consumes it.
// Windows are shown with show() or, modally, with exec(); Esc and Enter have no built-in meaning
// beyond what the descendants give them. A window is centred on its screen when first shown.
class TForm : public QDialog {
    Q_OBJECT

public:
    // Marks a grid of the component pack (an item view with this property set to true): in
    // TF_Single_Form5 windows Enter reaches it unchanged.
    static constexpr char kPackGridProperty[] = "varnoPackGrid";

    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Sets the size of the window's client area; fixed-border windows cannot be resized by the user.
    void SetClientSize(int width, int height);
    void SetFixedBorder(bool fixed) { m_fixedBorder = fixed; }

    void SetKeyPreview(bool preview);
    bool KeyPreview() const { return m_keyPreview; }

    // Keeps `panel` along the top edge of the window at its own height (below earlier top panels).
    void AlignTop(QWidget* panel);

protected:
    virtual void FormCreate(QObject* Sender) {}
    virtual void FormShow(QObject* Sender) {}
    virtual void FormDestroy(QObject* Sender) {}
    virtual void FormKeyPress(QObject* Sender, QChar& Key) {}

    // The Enter key of the base windows: outside grids and multi-line editors it moves the focus on,
    // as Tab does, and is consumed; in a toolkit data grid it selects the next column (wrapping to the
    // first) and reaches the grid. `packGridTakesEnter` lets component-pack grids keep Enter too.
    void EnterAsTab(QChar& key, bool packGridTakesEnter);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PreviewKey(QKeyEvent* event);
    void LayOutTopPanels();

    bool m_created = false;
    bool m_centred = false;
    bool m_fixedBorder = false;
    bool m_keyPreview = false;
    std::vector<QWidget*> m_topPanels;
};

} // namespace forms
