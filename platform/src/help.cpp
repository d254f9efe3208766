// Help files in our own text format and the viewer window that shows them.
#include "platform/help.h"

#include "platform/plaintext.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace plat {

// ---- the file ----

namespace {

void dropTrailingBlankLines(QString& body) {
    while (body.endsWith(QLatin1Char('\n'))) body.chop(1);
}

// "@word rest": the word after "@" and the trimmed rest.
bool directive(const QString& line, const QString& word, QString& rest) {
    const QString tag = QLatin1Char('@') + word;
    if (!line.startsWith(tag)) return false;
    if (line.size() > tag.size() && !line[tag.size()].isSpace()) return false;
    rest = line.mid(tag.size()).trimmed();
    return true;
}

} // namespace

std::optional<HelpFile> HelpFile::Load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return Parse(QString::fromUtf8(f.readAll()));
}

std::optional<HelpFile> HelpFile::Parse(const QString& text) {
    HelpFile hf;
    bool haveContents = false;
    HelpTopic* current = nullptr;
    // Topics are collected first and linked up after, so pointers stay valid.
    std::vector<HelpTopic> topics;
    int currentIndex = -1; // -1: contents (when current is set), else topics[i]
    QString t = text;
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.startsWith(QLatin1Char('#'))) continue;
        QString rest;
        if (directive(line, QStringLiteral("contents"), rest)) {
            if (!haveContents) {
                haveContents = true;
                hf.contents_.context = 0;
                hf.contents_.title = rest;
                currentIndex = -1;
                current = &hf.contents_;
                continue;
            }
            // A second contents line is kept as text of the topic it sits in.
        } else if (directive(line, QStringLiteral("topic"), rest)) {
            const QString number = rest.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
            bool ok = false;
            const int context = number.toInt(&ok);
            if (ok) {
                HelpTopic topic;
                topic.context = context;
                topic.title = rest.mid(rest.indexOf(number) + number.size()).trimmed();
                topics.push_back(topic);
                currentIndex = int(topics.size()) - 1;
                current = nullptr;
                continue;
            }
        }
        if (currentIndex >= 0) {
            topics[currentIndex].body += line + QLatin1Char('\n');
        } else if (current) {
            current->body += line + QLatin1Char('\n');
        }
    }
    if (!haveContents) return std::nullopt;
    dropTrailingBlankLines(hf.contents_.body);
    for (HelpTopic& tp : topics) dropTrailingBlankLines(tp.body);
    hf.topics_ = std::move(topics);
    return hf;
}

const HelpTopic* HelpFile::Find(int context) const {
    for (const HelpTopic& t : topics_)
        if (t.context == context) return &t;
    return nullptr;
}

std::vector<const HelpTopic*> HelpFile::Search(const QString& word) const {
    std::vector<const HelpTopic*> out;
    const QString w = word.trimmed();
    auto matches = [&](const HelpTopic& t) {
        return w.isEmpty() || t.title.contains(w, Qt::CaseInsensitive);
    };
    if (matches(contents_)) out.push_back(&contents_);
    for (const HelpTopic& t : topics_)
        if (matches(t)) out.push_back(&t);
    return out;
}

// ---- the viewer ----

namespace {

const HelpTopic& helpOnHelpTopic() {
    static const HelpTopic topic{
        0, QStringLiteral("How to Use Help"),
        QStringLiteral(
            "This window shows the help of the program you are using.\n"
            "\n"
            "Contents: shows the list of subjects of the help file. The program's help\n"
            "commands and the F1 key open the topic that belongs to what you are doing.\n"
            "\n"
            "Search: opens a box under the buttons. Type a word: the list shows every\n"
            "topic whose title contains it. Double-click a title, or select it and press\n"
            "Enter, to read that topic. Click Search again to close the box.\n"
            "\n"
            "Help on Help: shows this text.\n"
            "\n"
            "Close the window when you are done; the program goes on as before.")};
    return topic;
}

} // namespace

struct HelpViewer::Impl {
    QWidget* win = nullptr;
    PlainLabel* title = nullptr;
    QPlainTextEdit* body = nullptr;
    QWidget* searchPanel = nullptr;
    QLineEdit* searchBox = nullptr;
    QListWidget* results = nullptr;

    QString file;
    QDateTime stamp;
    std::optional<HelpFile> hf;
    std::vector<const HelpTopic*> listed;
    QString shownTitle;
    QString shownText;

    void ensureWindow() {
        if (win) return;
        win = new QWidget(nullptr, Qt::Window);
        // The help window never keeps the program running on its own.
        win->setAttribute(Qt::WA_QuitOnClose, false);
        win->resize(520, 440);
        auto* layout = new QVBoxLayout(win);
        auto* buttons = new QHBoxLayout;
        auto* contents = new QPushButton(QStringLiteral("&Contents"), win);
        auto* search = new QPushButton(QStringLiteral("&Search"), win);
        auto* helpOnHelp = new QPushButton(QStringLiteral("&Help on Help"), win);
        buttons->addWidget(contents);
        buttons->addWidget(search);
        buttons->addWidget(helpOnHelp);
        buttons->addStretch();
        layout->addLayout(buttons);

        searchPanel = new QWidget(win);
        auto* sl = new QVBoxLayout(searchPanel);
        sl->setContentsMargins(0, 0, 0, 0);
        sl->addWidget(
            new PlainLabel(QStringLiteral("Type a word to find topics by title:"), searchPanel));
        searchBox = new QLineEdit(searchPanel);
        results = new QListWidget(searchPanel);
        sl->addWidget(searchBox);
        sl->addWidget(results);
        searchPanel->hide();
        layout->addWidget(searchPanel);

        title = new PlainLabel(win);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        title->setWordWrap(true);
        layout->addWidget(title);
        body = new QPlainTextEdit(win);
        body->setReadOnly(true);
        layout->addWidget(body, 1);

        QObject::connect(contents, &QPushButton::clicked, win, [this] { showContents({}); });
        QObject::connect(search, &QPushButton::clicked, win, [this] {
            if (searchPanel->isVisible())
                searchPanel->hide();
            else
                openSearch();
        });
        QObject::connect(helpOnHelp, &QPushButton::clicked, win,
                         [this] { show(helpOnHelpTopic(), {}); });
        QObject::connect(searchBox, &QLineEdit::textChanged, win, [this] { fillResults(); });
        QObject::connect(results, &QListWidget::itemActivated, win,
                         [this](QListWidgetItem* item) { open(results->row(item)); });
    }

    // Loads the file again when it is another one or has changed on disk.
    void load(const QString& path) {
        const QFileInfo fi(path);
        const QDateTime st = fi.exists() ? fi.lastModified() : QDateTime();
        if (path == file && st == stamp && (hf || !fi.exists())) return;
        file = path;
        stamp = st;
        hf = HelpFile::Load(path);
        fillResults();
    }

    void show(const HelpTopic& t, const QString& notice) {
        ensureWindow();
        shownTitle = t.title;
        shownText = notice.isEmpty() ? t.body : notice + QStringLiteral("\n\n") + t.body;
        title->setText(t.title);
        body->setPlainText(shownText);
        win->setWindowTitle(hf && !hf->ContentsTopic().title.isEmpty()
                                ? hf->ContentsTopic().title + QStringLiteral(" - Help")
                                : QStringLiteral("Help"));
        win->show();
        win->raise();
        win->activateWindow();
    }

    void showMissing() {
        const QString name = file.isEmpty() ? QStringLiteral("(none)") : file;
        show(HelpTopic{0, QStringLiteral("Help"),
                       QStringLiteral("The help file %1 could not be opened or holds no "
                                      "contents.")
                           .arg(name)},
             {});
    }

    void showContents(const QString& notice) {
        if (!hf) {
            showMissing();
            return;
        }
        show(hf->ContentsTopic(), notice);
    }

    void showContext(uint32_t context) {
        if (!hf) {
            showMissing();
            return;
        }
        if (const HelpTopic* t = hf->Find(int(context))) {
            show(*t, {});
            return;
        }
        showContents(QStringLiteral("Topic %1 was not found in this help file.").arg(context));
    }

    void fillResults() {
        listed.clear();
        if (hf) listed = hf->Search(searchBox ? searchBox->text() : QString());
        if (!results) return;
        results->clear();
        for (const HelpTopic* t : listed) results->addItem(t->title);
    }

    void openSearch() {
        ensureWindow();
        if (!win->isVisible()) showContents({});
        fillResults();
        searchPanel->show();
        searchBox->setFocus();
    }

    void open(int row) {
        if (row < 0 || row >= int(listed.size())) return;
        show(*listed[row], {});
    }
};

HelpViewer::HelpViewer() : d(new Impl) {}

HelpViewer::~HelpViewer() {
    delete d->win;
    delete d;
}

void HelpViewer::Help(const QString& file, int command, uint32_t data) {
    if (command == help::Quit) {
        if (d->win) d->win->hide();
        return;
    }
    d->load(file);
    switch (command) {
    case help::Context:
        d->showContext(data);
        break;
    case help::Contents:
        d->showContents({});
        break;
    case help::HelpOnHelp:
        d->show(helpOnHelpTopic(), {});
        break;
    case help::Search:
        d->openSearch();
        break;
    default:
        break; // a command the viewer does not know changes nothing
    }
}

QString HelpViewer::CurrentTitle() const {
    return d->win && d->win->isVisible() ? d->shownTitle : QString();
}

QString HelpViewer::CurrentText() const {
    return d->win && d->win->isVisible() ? d->shownText : QString();
}

bool HelpViewer::SearchOpen() const {
    return d->win && d->win->isVisible() && d->searchPanel->isVisible();
}

QStringList HelpViewer::SearchResults() const {
    QStringList out;
    for (const HelpTopic* t : d->listed) out << t->title;
    return out;
}

void HelpViewer::SearchFor(const QString& word) {
    d->openSearch();
    d->searchBox->setText(word);
    d->fillResults();
}

void HelpViewer::OpenSearchResult(int row) {
    d->open(row);
}

QWidget* HelpViewer::Window() const {
    return d->win;
}

} // namespace plat
