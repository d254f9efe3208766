// The operations on two typed vectors and their dialog.
#include "twovectors.h"

#include "dirago.h"
#include "frame/appinfo.h"
#include "frame/help.h"
#include "frame/window.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/numbers.h"
#include "platform/pump.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cfloat>
#include <cmath>

namespace dirago {

namespace {

const QString kTooLarge =
    QStringLiteral("The numbers are too large to compute. Please enter smaller numbers.");

// 1000 / 3.402823E+38, and its square root: below these a magnitude counts as 0.
constexpr float kComponentGuard = 2.938736E-36f;
constexpr float kAngleGuard = 1.714274E-18f;

bool Finite(const Vector3D& v) {
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z) &&
           std::isfinite(v.Magnitude);
}

QString Text(const Vector3D& v) {
    return QStringLiteral("<%1,%2,%3>").arg(FormatValue(v.X), FormatValue(v.Y), FormatValue(v.Z));
}

TwoVectorReport Result(const QString& text) {
    return {text, plat::mb::Information};
}
TwoVectorReport Refusal(const QString& text) {
    return {text, plat::mb::Exclamation};
}

// The angle in degrees from the cosine k, through the program's inverse
// cosine. Where k lies within a few units of the last place of 1 or -1 the
// single-precision cosine says nothing more about the angle than "about
// parallel": there the angle is taken from the sine and cosine in double, so
// that parallel vectors give 0 and opposite ones 180.
double AngleDegrees(const Vector3D& a, const Vector3D& b, float k) {
    if (std::fabs(k) < 1.0f - 8 * FLT_EPSILON) return double(InverseCosine(k)) * DegreesPerRadian;
    const double ax = a.X, ay = a.Y, az = a.Z, bx = b.X, by = b.Y, bz = b.Z;
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double sine = std::sqrt(cx * cx + cy * cy + cz * cz);
    const double cosine = ax * bx + ay * by + az * bz;
    return std::atan2(sine, cosine) * DegreesPerRadian;
}

} // namespace

const TwoVectorCommand& CommandOf(TwoVectorOp op) {
    for (const TwoVectorCommand& c : kTwoVectorCommands)
        if (c.op == op) return c;
    return kTwoVectorCommands[0];
}

Vector3D ReadVector(const QString& x, const QString& y, const QString& z) {
    // Beyond the float range a component becomes an infinity, which the
    // commands refuse as too large.
    return MakeVector(SaturateToSingle(plat::ReadDecimal(x)),
                      SaturateToSingle(plat::ReadDecimal(y)),
                      SaturateToSingle(plat::ReadDecimal(z)));
}

TwoVectorReport ReportTwoVectors(TwoVectorOp op, const Vector3D& a, const Vector3D& b,
                                 Vector3D& scratch) {
    if (!Finite(a) || !Finite(b)) return Refusal(kTooLarge);
    const QString both = QStringLiteral("vector %1 and vector %2").arg(Text(a), Text(b));
    const float d = VecDot(a, b);
    switch (op) {
    case TwoVectorOp::DotProduct:
        if (!std::isfinite(d)) return Refusal(kTooLarge);
        return Result(QStringLiteral("The dot product of %1 is %2.").arg(both, FormatValue(d)));
    case TwoVectorOp::CrossProduct: {
        const Vector3D c = VecCross(a, b);
        if (!Finite(c)) return Refusal(kTooLarge);
        scratch = c;
        return Result(QStringLiteral("The cross product of %1 is %2.").arg(both, Text(c)));
    }
    case TwoVectorOp::ComponentAlong: {
        if (b.Magnitude <= kComponentGuard)
            return Refusal(QStringLiteral("You can't find the component of a vector along a "
                                          "vector with a magnitude of 0!!"));
        const float c = d / b.Magnitude;
        if (!std::isfinite(c)) return Refusal(kTooLarge);
        return Result(QStringLiteral("The component of vector %1 along vector %2 has a length of "
                                     "%3 units.")
                          .arg(Text(a), Text(b), FormatValue(c)));
    }
    case TwoVectorOp::AngleBetween: {
        if (a.Magnitude <= kAngleGuard || b.Magnitude <= kAngleGuard)
            return Refusal(QStringLiteral("You can't find the angle between two vectors when one "
                                          "of both of the vectors have a magnitude of 0!!"));
        const float lengths = a.Magnitude * b.Magnitude;
        const float k = d / lengths;
        if (!std::isfinite(d) || !std::isfinite(lengths) || !std::isfinite(k))
            return Refusal(kTooLarge);
        return Result(QStringLiteral("The angle between %1 is %2\u00B0.")
                          .arg(both, FormatValue(AngleDegrees(a, b, k))));
    }
    }
    return {};
}

void RunTwoVectorCommand(DiragoState& st, TwoVectorOp op) {
    const TwoVectorCommand& command = CommandOf(op);
    st.DialogResult = QString::fromLatin1(command.prompt);
    st.DialogHelpID = command.helpContext;
    st.ToolBox.Hide();
    {
        Input2Vectors dialog(st, st.mainForm.get());
        dialog.exec();
    }
    st.ToolBox.Show();
    if (plat::pump::QuitRequested() || st.DialogResult.toString() != QLatin1String("OK")) return;
    const TwoVectorReport report =
        ReportTwoVectors(op, st.InputVectorA, st.InputVectorB, st.ScratchVector);
    if (st.frame.services.dialogs)
        st.frame.services.dialogs->MsgBox(report.text, report.style, st.frame.AppInfo.Title);
}

// ---------------------------------------------------------------- Input2Vectors

Input2Vectors::Input2Vectors(DiragoState& st, QWidget* parent)
    : QDialog(parent, kFixedDialogFlags), st_(st) {
    setObjectName(QStringLiteral("Input2Vectors"));
    setWindowTitle(QStringLiteral("Enter Vectors"));
    setFont(frame::FormFont());
    QLabel* labelsA[3];
    QLineEdit* boxesA[3];
    fraV1 = vectorFrame(QStringLiteral("Vector A"), 200, labelsA, boxesA);
    lblV1X = labelsA[0], lblV1Y = labelsA[1], lblV1Z = labelsA[2];
    txtV1X = boxesA[0], txtV1Y = boxesA[1], txtV1Z = boxesA[2];
    QLabel* labelsB[3];
    QLineEdit* boxesB[3];
    fraV2 = vectorFrame(QStringLiteral("Vector B"), 1100, labelsB, boxesB);
    lblV2X = labelsB[0], lblV2Y = labelsB[1], lblV2Z = labelsB[2];
    txtV2X = boxesB[0], txtV2Y = boxesB[1], txtV2Z = boxesB[2];
    fraV1->setObjectName(QStringLiteral("fraV1"));
    fraV2->setObjectName(QStringLiteral("fraV2"));
    const char* const names[] = {"lblV1X", "txtV1X", "lblV1Y", "txtV1Y", "lblV1Z", "txtV1Z",
                                 "lblV2X", "txtV2X", "lblV2Y", "txtV2Y", "lblV2Z", "txtV2Z"};
    QWidget* const controls[] = {lblV1X, txtV1X, lblV1Y, txtV1Y, lblV1Z, txtV1Z,
                                 lblV2X, txtV2X, lblV2Y, txtV2Y, lblV2Z, txtV2Z};
    for (int i = 0; i < 12; ++i) controls[i]->setObjectName(QString::fromLatin1(names[i]));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    frame::PlaceTwips(cmdOK, 200, 2000, 1200, 360);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    frame::PlaceTwips(cmdCancel, 2200, 2000, 1200, 360);
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &Input2Vectors::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Input2Vectors::cmdCancel_Click);
    setFixedSize(frame::TwipsToPixels(3612), frame::TwipsToPixels(2556));
    Form_Load();
}

QGroupBox* Input2Vectors::vectorFrame(const QString& caption, int top, QLabel* (&labels)[3],
                                      QLineEdit* (&boxes)[3]) {
    auto* box = new QGroupBox(caption, this);
    frame::PlaceTwips(box, 200, top, 3200, 800);
    const char* const axes[] = {"X:", "Y:", "Z:"};
    for (int i = 0; i < 3; ++i) {
        labels[i] = new QLabel(QString::fromLatin1(axes[i]), box);
        labels[i]->setTextFormat(Qt::PlainText);
        frame::PlaceTwips(labels[i], 300 + 900 * i, 360, 200, 240);
        boxes[i] = new QLineEdit(QStringLiteral("0"), box);
        frame::PlaceTwips(boxes[i], 504 + 900 * i, 330, 600, 288);
        labels[i]->setBuddy(boxes[i]);
    }
    return box;
}

void Input2Vectors::Form_Load() {
    setWindowIcon(frame::ProgramIcon(frame::Program::Dirago32));
    frame::CenterForm(this);
    setWindowTitle(st_.DialogResult.toString());
    txtV1X->setFocus();
    txtV1X->selectAll();
}

void Input2Vectors::cmdOK_Click() {
    st_.DialogResult = QStringLiteral("OK");
    st_.InputVectorA = ReadVector(txtV1X->text(), txtV1Y->text(), txtV1Z->text());
    st_.InputVectorB = ReadVector(txtV2X->text(), txtV2Y->text(), txtV2Z->text());
    unloading_ = true;
    done(QDialog::Accepted);
}

void Input2Vectors::cmdCancel_Click() {
    st_.DialogResult = QStringLiteral("Cancel");
    unloading_ = true;
    done(QDialog::Rejected);
}

void Input2Vectors::reject() {
    cmdCancel_Click();
}

void Input2Vectors::closeEvent(QCloseEvent* e) {
    // Closed from outside (close box, window manager, session end).
    if (!unloading_) st_.DialogResult = QStringLiteral("Cancel");
    QDialog::closeEvent(e);
}

void Input2Vectors::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        frame::ShowHelp(st_.frame, plat::help::Context, st_.DialogHelpID);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace dirago
