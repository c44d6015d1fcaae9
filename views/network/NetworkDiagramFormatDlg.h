#pragma once
// CNetworkDiagramFormatDlg ("Format Box", form "net_dgrm_formatDlg"): edits a copy of one task's
// box style: the data template (the diagram's template names, sorted; a stored name is matched
// without regard to case), the border (shape, colour, pattern, grid lines) and the background
// (pattern or gradient, colours with alpha, text colour). A box of the task drawn with the copy
// is the dialog's own preview; the diagram is not touched while it is open. After OK the caller
// takes renderInfo(); Restore Defaults gives the default style and template of the task's kind.

#include "widgets/KvtModalDialog.h"

#include <memory>

class CBaseNetworkGraphTaskItem;
class CBrushPatternComboBox;
class CColorComboBox;
class CNetWorkTaskSceneEx;
class CNetworkDiagramRenderInfo;
class CNetworkDiagramShapeComboBox;
class CPenPatternComboBox;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

class CNetworkDiagramFormatDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    // Takes the box item over; the container (the diagram's scene) gives templates and defaults.
    CNetworkDiagramFormatDlg(CBaseNetworkGraphTaskItem *item, CNetWorkTaskSceneEx *container, QWidget *parent);
    ~CNetworkDiagramFormatDlg() override;

    // The edited copy; owned by the dialog.
    CNetworkDiagramRenderInfo *renderInfo() const { return m_copy.get(); }
    CBaseNetworkGraphTaskItem *previewItem() const { return m_item; }

private slots:
    void onUseColorGradientChecked(bool checked);
    void onShowHorizontalLines(bool show);
    void onShowVerticalLines(bool show);
    void onBorderColorChanged(const QColor &color);
    void onStartColorChanged();
    void onEndColorChanged();
    void onTextColorChanged(const QColor &color);
    void onBkgPatternChanged();
    void onBorderPatternChanged();
    void onBorderShapeChanged();
    void onTemplateChanged();
    void onDialogBoxClicked(QAbstractButton *button);

private:
    void buildForm();
    void connectControls();
    void loadControls(const CNetworkDiagramRenderInfo *style);
    void enableGradientControls(bool gradient);
    QColor startColor() const;
    QColor endColor() const;
    void repaintPreview();

    std::unique_ptr<CNetworkDiagramRenderInfo> m_copy;  // the working copy
    CNetWorkTaskSceneEx *m_container;                   // not owned
    CBaseNetworkGraphTaskItem *m_item;                  // owned; in the preview scene
    std::unique_ptr<QGraphicsScene> m_previewScene;
    QGraphicsView *m_view = nullptr;
    QComboBox *m_template = nullptr;
    QPushButton *m_moreTemplates = nullptr;
    CNetworkDiagramShapeComboBox *m_shape = nullptr;
    CColorComboBox *m_borderColor = nullptr;
    CPenPatternComboBox *m_borderPattern = nullptr;
    QCheckBox *m_horzLines = nullptr;
    QCheckBox *m_vertLines = nullptr;
    QLabel *m_patternLabel = nullptr;
    CBrushPatternComboBox *m_pattern = nullptr;
    CColorComboBox *m_textColor = nullptr;
    CColorComboBox *m_startColor = nullptr;
    QSlider *m_startAlpha = nullptr;
    QSpinBox *m_startAlphaBox = nullptr;
    QLabel *m_endLabel = nullptr;
    CColorComboBox *m_endColor = nullptr;
    QLabel *m_endAlphaLabel = nullptr;
    QSlider *m_endAlpha = nullptr;
    QSpinBox *m_endAlphaBox = nullptr;
    QCheckBox *m_gradient = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    bool m_loading = false;  // controls being loaded: the handlers change nothing
};
