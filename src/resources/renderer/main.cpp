// Renders every picture of the resource tree from one SVG source per symbol.
//
//   pelmora-render-artwork <manifest> <svg dir> <output dir>
//
// The manifest names the palettes (the colours of a state, and the backdrop
// that the state draws beneath the symbol) and the pictures (file, symbol,
// palette, size). The SVG sources carry {role} tokens where a palette colour
// goes, so every state of a button comes from the same drawing.

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// Corner radius of every rounded backdrop; the SVG sources use the same.
constexpr qreal kCornerRadius = 4.0;

struct Palette
{
    QHash<QString, QString> roles;
    QString back = QStringLiteral("none");
    QColor fill;
    QColor stroke;
};

struct Picture
{
    QString prefix;
    QString file;
    QString symbol;
    QString palette;
    QSize size;
    qreal scale = 1.0;
    int line = 0;
};

struct Manifest
{
    QHash<QString, Palette> palettes;
    QList<Picture> pictures;
};

// QtSvg only warns about what it cannot draw; here that is an error.
bool g_svgComplained = false;
QtMessageHandler g_defaultHandler = nullptr;

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrncmp(context.category, "qt.svg", 6) == 0)
        g_svgComplained = true;
    g_defaultHandler(type, context, message);
}

bool fail(const QString &message)
{
    std::fprintf(stderr, "pelmora-render-artwork: %s\n", qPrintable(message));
    return false;
}

bool parsePalette(const QStringList &fields, int line, Manifest &manifest)
{
    if (fields.size() < 2)
        return fail(QStringLiteral("line %1: palette without a name").arg(line));
    Palette palette;
    for (int i = 2; i < fields.size(); ++i) {
        const int eq = fields[i].indexOf(QLatin1Char('='));
        if (eq <= 0)
            return fail(QStringLiteral("line %1: expected key=value, got \"%2\"").arg(line).arg(fields[i]));
        const QString key = fields[i].left(eq);
        const QString value = fields[i].mid(eq + 1);
        if (key == QLatin1String("back")) {
            if (value != QLatin1String("none") && value != QLatin1String("circle") && value != QLatin1String("square"))
                return fail(QStringLiteral("line %1: unknown backdrop \"%2\"").arg(line).arg(value));
            palette.back = value;
        } else if (key == QLatin1String("fill") || key == QLatin1String("stroke")) {
            const QColor colour(value);
            if (!colour.isValid())
                return fail(QStringLiteral("line %1: bad colour \"%2\"").arg(line).arg(value));
            (key == QLatin1String("fill") ? palette.fill : palette.stroke) = colour;
        } else {
            if (!QColor(value).isValid())
                return fail(QStringLiteral("line %1: bad colour \"%2\"").arg(line).arg(value));
            palette.roles.insert(key, value);
        }
    }
    manifest.palettes.insert(fields[1], palette);
    return true;
}

bool parsePicture(const QStringList &fields, int line, Manifest &manifest)
{
    if (fields.size() != 6 && fields.size() != 7)
        return fail(QStringLiteral("line %1: picture needs prefix, file, symbol, palette, size [scale]").arg(line));
    Picture picture;
    picture.prefix = fields[1];
    picture.file = fields[2];
    picture.symbol = fields[3];
    picture.palette = fields[4];
    picture.line = line;
    const QStringList wh = fields[5].split(QLatin1Char('x'));
    bool okW = false, okH = false;
    if (wh.size() == 2)
        picture.size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
    if (!okW || !okH || picture.size.isEmpty())
        return fail(QStringLiteral("line %1: bad size \"%2\"").arg(line).arg(fields[5]));
    if (fields.size() == 7) {
        bool ok = false;
        picture.scale = fields[6].toDouble(&ok);
        if (!ok || picture.scale <= 0)
            return fail(QStringLiteral("line %1: bad scale \"%2\"").arg(line).arg(fields[6]));
    }
    if (!manifest.palettes.contains(picture.palette))
        return fail(QStringLiteral("line %1: unknown palette \"%2\"").arg(line).arg(picture.palette));
    manifest.pictures.append(picture);
    return true;
}

bool readManifest(const QString &path, Manifest &manifest)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1").arg(path));
    QTextStream in(&file);
    int line = 0;
    while (!in.atEnd()) {
        ++line;
        const QString text = in.readLine().trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = text.split(QRegularExpression(QStringLiteral("\\s+")));
        bool ok = false;
        if (fields[0] == QLatin1String("palette"))
            ok = parsePalette(fields, line, manifest);
        else if (fields[0] == QLatin1String("picture"))
            ok = parsePicture(fields, line, manifest);
        else
            ok = fail(QStringLiteral("line %1: unknown entry \"%2\"").arg(line).arg(fields[0]));
        if (!ok)
            return false;
    }
    return true;
}

// Replaces the {role} tokens of a source by the palette's colours; a token
// the palette does not define is an error, not a silent black.
bool applyPalette(QByteArray &svg, const Palette &palette, const Picture &picture)
{
    static const QRegularExpression token(QStringLiteral("\\{([a-z]+)\\}"));
    QString text = QString::fromUtf8(svg);
    QString out;
    int last = 0;
    auto it = token.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString role = match.captured(1);
        if (!palette.roles.contains(role))
            return fail(QStringLiteral("line %1: palette \"%2\" has no colour for {%3} of %4.svg")
                            .arg(picture.line).arg(picture.palette, role, picture.symbol));
        out += text.midRef(last, match.capturedStart() - last);
        out += palette.roles.value(role);
        last = match.capturedEnd();
    }
    out += text.midRef(last);
    svg = out.toUtf8();
    return true;
}

void drawBackdrop(QPainter &painter, const Palette &palette, const QSize &size, const QPointF &centre)
{
    if (palette.back == QLatin1String("none"))
        return;
    painter.setBrush(palette.fill.isValid() ? QBrush(palette.fill) : QBrush(Qt::NoBrush));
    painter.setPen(palette.stroke.isValid() ? QPen(palette.stroke, 1.0) : QPen(Qt::NoPen));
    if (palette.back == QLatin1String("circle")) {
        const qreal radius = std::min(size.width(), size.height()) / 2.0 - 1.0;
        painter.drawEllipse(centre, radius, radius);
    } else {
        // A one-pixel frame sits half a pixel inside, to cover whole pixels.
        const qreal inset = palette.stroke.isValid() ? 0.5 : 0.0;
        painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset),
                                kCornerRadius, kCornerRadius);
    }
}

// A missing font still renders (with a substitute), so it only warns.
void warnAboutMissingFonts(const QByteArray &svg, const QString &sourcePath)
{
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]+)\""));
    auto it = family.globalMatch(QString::fromUtf8(svg));
    while (it.hasNext()) {
        const QString wanted = it.next().captured(1);
        const QString found = QFontInfo(QFont(wanted)).family();
        if (found != wanted)
            std::fprintf(stderr, "pelmora-render-artwork: warning: %s: font \"%s\" not installed, using \"%s\"\n",
                         qPrintable(sourcePath), qPrintable(wanted), qPrintable(found));
    }
}

bool render(const Picture &picture, const Palette &palette, const QString &svgDir, const QString &outDir)
{
    const QString sourcePath = svgDir + QLatin1Char('/') + picture.symbol + QLatin1String(".svg");
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("line %1: cannot read %2").arg(picture.line).arg(sourcePath));
    QByteArray svg = source.readAll();
    if (!applyPalette(svg, palette, picture))
        return false;
    g_svgComplained = false;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || g_svgComplained)
        return fail(QStringLiteral("%1 is not a valid SVG").arg(sourcePath));
    warnAboutMissingFonts(svg, sourcePath);

    // Symbols are drawn at one pixel per unit and centred on whole pixels,
    // so that strokes laid on the unit grid stay crisp in every picture.
    const QSizeF box = renderer.viewBoxF().size() * picture.scale;
    const QPointF topLeft(std::floor((picture.size.width() - box.width()) / 2.0),
                          std::floor((picture.size.height() - box.height()) / 2.0));
    const QRectF target(topLeft, box);

    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBackdrop(painter, palette, picture.size, target.center());
    renderer.render(&painter, target);
    painter.end();

    const QString dir = outDir + QLatin1Char('/') + picture.prefix;
    QDir().mkpath(dir);
    const QString outPath = dir + QLatin1Char('/') + picture.file;
    if (!image.convertToFormat(QImage::Format_ARGB32).save(outPath, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(outPath));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Text in the sources needs the font database, which needs a platform;
    // the build runs without a display and often without a runtime directory.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    g_defaultHandler = qInstallMessageHandler(messageHandler);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: pelmora-render-artwork <manifest> <svg dir> <output dir>\n");
        return 2;
    }
    Manifest manifest;
    if (!readManifest(args[1], manifest))
        return 1;
    for (const Picture &picture : qAsConst(manifest.pictures)) {
        if (!render(picture, manifest.palettes.value(picture.palette), args[2], args[3]))
            return 1;
    }
    return 0;
}
