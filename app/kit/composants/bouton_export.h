#pragma once

#include "kit/documents/tableau_export.h"

#include <QList>
#include <QToolButton>
#include <functional>

class QMenu;

// The toolbar's export menu: PDF, Excel (.xlsx), CSV, Word (.docx), XML.
// Choosing a format takes the table from `fournirTableau` (called on the UI
// thread: it copies what the screen shows), writes the file off the UI thread
// into the Downloads folder and reports the path, or the refusal, in a toast.
class BoutonExport : public QToolButton {
    Q_OBJECT
public:
    using Fournisseur = std::function<TableauExport()>;

    // Compact: a bare download icon; otherwise an outlined "Exporter" pill.
    explicit BoutonExport(Fournisseur fournirTableau, const QList<FormatExport>& formats = formatsExport(),
                          bool compact = false, QWidget* parent = nullptr);

    // A table too large to copy on the UI thread: read on the worker thread instead.
    void definirLecture(std::function<TableauExport()> lecture) { lecture_ = std::move(lecture); }
    QMenu* menuExport() const { return menu_; }
    bool exportEnCours() const { return enCours_; }
    void exporter(FormatExport format);

Q_SIGNALS:
    void exportTermine(const QString& chemin);
    void exportEchoue(const QString& message);

private:
    void echouer(const QString& message);

    Fournisseur fournirTableau_;
    std::function<TableauExport()> lecture_;
    QMenu* menu_;
    bool enCours_ = false;
};
