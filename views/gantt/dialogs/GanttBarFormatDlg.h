#pragma once
// CGanttBarFormatDlg ("Format Bar"): edits a copy of one bar style of a Gantt-like chart (a
// milestone, summary or ordinary task style): brush and pen of each part (start, middle, end,
// progress) and the fields written beside the bar. While "Preview" is on, every change is also
// copied into the style the chart draws with; Cancel puts that style back.

#include "widgets/KvtModalDialog.h"

#include <memory>

class CBaseGanttAbstractItem;
class CBrushPatternComboBox;
class CColorComboBox;
class CGanttBarRenderInfo;
class CGanttBarRenderInfo_X1;
class CPenPatternComboBox;
class CTaskFieldComboBox;
class IBaseGanttScene;
class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QSlider;
class QSpinBox;
class QTabWidget;

class CGanttBarFormatDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    // target must outlive the dialog; without scene or item nothing is ever written into it.
    CGanttBarFormatDlg(CGanttBarRenderInfo_X1 *target, IBaseGanttScene *scene, CBaseGanttAbstractItem *item,
                       QWidget *parent = nullptr);
    ~CGanttBarFormatDlg() override;

    // The edited copy; owned by the dialog; null when the target is no bar style.
    CGanttBarRenderInfo_X1 *renderInfo() const { return m_copy.get(); }

    // The controls of one brush-and-pen page (Start, Middle, End, Progress).
    struct PartPage {
        QWidget *page = nullptr;
        CColorComboBox *color1 = nullptr;
        QSlider *alpha1 = nullptr;
        QSpinBox *alpha1Box = nullptr;
        QLabel *color2Label = nullptr;
        CColorComboBox *color2 = nullptr;
        QLabel *alpha2Label = nullptr;
        QSlider *alpha2 = nullptr;
        QSpinBox *alpha2Box = nullptr;
        QLabel *patternLabel = nullptr;
        CBrushPatternComboBox *pattern = nullptr;
        QCheckBox *gradient = nullptr;
        CColorComboBox *penColor = nullptr;
        QSlider *penAlpha = nullptr;
        QSpinBox *penAlphaBox = nullptr;
        CPenPatternComboBox *penPattern = nullptr;
    };

private slots:
    void OnBrushColor1IndexChanged(int index);
    void OnBrushColor2IndexChanged(int index);
    void OnBrushPatternIndexChanged(int index);
    void OnBrushGradientColorClicked(bool checked);
    void OnPenColorIndexChanged(int index);
    void OnPenPatternIndexChanged(int index);
    void updateRenderInfo();
    void OnDialogBoxClick(QAbstractButton *button);
    void OnPreviewClicked(bool checked);
    void OnTextFieldTypeChanged(int index);

private:
    static constexpr int kSides = 5;  // left, right, top, bottom, inside

    void buildForm();
    QWidget *buildPartPage(PartPage &page, const QString &name, int pageNumber);
    QWidget *buildTextPage();
    void connectControls(bool on);
    void loadAllPages();
    void loadPart(PartPage &page, CGanttBarRenderInfo *part);
    void readPart(PartPage &page, CGanttBarRenderInfo *part);
    void loadTextFields();
    // The parts of the copy with their pages, by the copy's part count.
    QList<std::pair<PartPage *, CGanttBarRenderInfo *>> parts();
    PartPage *pageOfSender();
    static void setGradientEnables(PartPage &page, bool gradient);
    bool previewOn() const;
    void applyPreview(bool textOnly);
    void refreshPreviewItem(bool textOnly);

    CGanttBarRenderInfo_X1 *m_target;              // the style the chart draws with; not owned
    std::unique_ptr<CGanttBarRenderInfo_X1> m_copy;    // working copy
    std::unique_ptr<CGanttBarRenderInfo_X1> m_backup;  // the target at opening; only with a preview
    IBaseGanttScene *m_scene;                      // may be null
    CBaseGanttAbstractItem *m_item;                // may be null
    QTabWidget *m_tabs = nullptr;
    PartPage m_pages[4];                           // Start, Middle, End, Progress
    CTaskFieldComboBox *m_fields[kSides] = {};     // left, right, top, bottom, inside
    QDialogButtonBox *m_buttons = nullptr;
    QCheckBox *m_preview = nullptr;
};
