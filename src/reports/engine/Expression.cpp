/*
 * Implements the report expression language. A tokenizer splits the text and a recursive-descent
 * parser builds an Expr tree with Pascal-like precedence. Evaluate then walks that tree, handing
 * fields, variables and function calls to an ExpressionScope. ReportValue carries one typed value
 * and converts it for arithmetic, text and conditions, and whole-number arithmetic is checked for
 * 64-bit overflow, raising ReportError instead of wrapping. ParseTextTemplate splits a text
 * object's text into literal pieces and parsed [...] expressions, using ClosingBracket to find
 * where each expression ends.
 */
#include "Expression.h"

#include "ReportError.h"

#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <limits>

ReportValue ReportValue::FromVariant(const QVariant &value)
{
    // A null or invalid variant becomes the Null value, which counts as zero in arithmetic and as
    // false in conditions.
    if (value.isNull() || !value.isValid())
        return {};
    // The listed integral types become Integer, and a date-time keeps only its date. Any other
    // type falls through to text via toString.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return OfInteger(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return OfReal(value.toDouble());
    case QMetaType::Bool:
        return OfBoolean(value.toBool());
    case QMetaType::QDate:
        return OfDate(value.toDate());
    case QMetaType::QDateTime:
        return OfDate(value.toDateTime().date());
    case QMetaType::QByteArray: {
        ReportValue v;
        v.type = Type::Bytes;
        v.bytes = value.toByteArray();
        return v;
    }
    default:
        return OfText(value.toString());
    }
}

ReportValue ReportValue::OfInteger(qint64 v)
{
    ReportValue r;
    r.type = Type::Integer;
    r.integer = v;
    return r;
}

ReportValue ReportValue::OfReal(double v)
{
    ReportValue r;
    r.type = Type::Real;
    r.real = v;
    return r;
}

ReportValue ReportValue::OfText(const QString &v)
{
    ReportValue r;
    r.type = Type::Text;
    r.text = v;
    return r;
}

ReportValue ReportValue::OfDate(const QDate &v)
{
    ReportValue r;
    r.type = Type::Date;
    r.date = v;
    return r;
}

ReportValue ReportValue::OfBoolean(bool v)
{
    ReportValue r;
    r.type = Type::Boolean;
    // A Boolean stores 0 or 1 in integer, so integer arithmetic and the integer checks treat it as
    // a whole number.
    r.integer = v ? 1 : 0;
    return r;
}

double ReportValue::AsReal() const
{
    switch (type) {
    case Type::Integer:
    case Type::Boolean:
        return double(integer);
    case Type::Real:
        return real;
    case Type::Null:
        return 0;
    default:
        // Text, Date and Bytes cannot be used as numbers. The message quotes the offending value.
        throw ReportError(QStringLiteral("Nilai \"%1\" bukan angka.").arg(AsText()));
    }
}

QString ReportValue::AsText() const
{
    switch (type) {
    case Type::Null:
        return {};
    case Type::Integer:
        return QString::number(integer);
    case Type::Real:
        // Whole reals under 1e15 print without a fraction: 3.0 gives "3" and 2.5 gives "2.5".
        if (std::floor(real) == real && std::fabs(real) < 1e15)
            return QString::number(qint64(real));
        return QString::number(real, 'g', 15);
    case Type::Text:
        return text;
    case Type::Date:
        // Dates print day first with a four-digit year, whatever the locale.
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    case Type::Boolean:
        return integer ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Bytes:
        return {};
    }
    return {};
}

bool ReportValue::IsTrue() const
{
    switch (type) {
    case Type::Integer:
    case Type::Boolean:
        return integer != 0;
    case Type::Real:
        return real != 0;
    case Type::Text:
        return !text.isEmpty();
    case Type::Date:
        return date.isValid();
    case Type::Bytes:
        return !bytes.isEmpty();
    case Type::Null:
        return false;
    }
    return false;
}

namespace {

// Reference is a whole <...> token, and its text is the inside of the brackets. Run appends
// exactly one End token.
enum class Tok { End, Number, String, Name, Reference, Symbol };

struct Token
{
    Tok kind = Tok::End;
    QString text;
    int position = 0;
};

// A reference in angle brackets: <Line#>, <Page>, <DBSiswa."Nama">.
const QRegularExpression AngleReference(
    QStringLiteral("\\G<\\s*([A-Za-z_][A-Za-z0-9_]*#?(?:\\s*\\.\\s*(?:\"[^\"]*\"|[A-Za-z_][A-Za-z0-9_]*))?)\\s*>"));

class Tokenizer
{
public:
    explicit Tokenizer(const QString &text) : text_(text) { }

    std::vector<Token> Run()
    {
        std::vector<Token> tokens;
        for (;;) {
            SkipBlanks();
            if (pos_ >= text_.size())
                break;
            tokens.push_back(Next());
        }
        // The End token sits at the text's length, so an error at the end reports the position
        // just past the text.
        tokens.push_back({Tok::End, QString(), int(text_.size())});
        return tokens;
    }

private:
    void SkipBlanks()
    {
        while (pos_ < text_.size() && text_.at(pos_).isSpace())
            ++pos_;
    }

    Token Next()
    {
        const QChar c = text_.at(pos_);
        const int start = pos_;
        if (c.isDigit())
            return NumberToken();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return {Tok::String, QuotedText(c), start};
        if (c.isLetter() || c == QLatin1Char('_'))
            return NameToken();
        // A "<" starts a reference only when the whole <...> form matches at this very position,
        // since \G anchors it. Otherwise it is read as a comparison operator.
        if (c == QLatin1Char('<')) {
            const auto match = AngleReference.match(text_, pos_);
            if (match.hasMatch()) {
                pos_ += int(match.capturedLength());
                return {Tok::Reference, match.captured(1), start};
            }
        }
        // Two-character operators are tried before single characters, so "<=" is not split into
        // "<" and "=".
        static const QStringList pairs = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
        for (const QString &pair : pairs) {
            if (QStringView(text_).mid(pos_, 2) == pair) {
                pos_ += 2;
                return {Tok::Symbol, pair, start};
            }
        }
        if (QStringLiteral("+-*/()=<>,[].").contains(c)) {
            ++pos_;
            return {Tok::Symbol, QString(c), start};
        }
        // Positions in messages are counted from 1.
        throw ReportError(QStringLiteral("tanda \"%1\" tidak dikenal pada posisi %2").arg(c).arg(start + 1));
    }

    Token NumberToken()
    {
        const int start = pos_;
        while (pos_ < text_.size() && text_.at(pos_).isDigit())
            ++pos_;
        // A dot joins the number only when a digit follows, so "3." tokenizes as 3 followed by the
        // symbol ".".
        if (pos_ + 1 < text_.size() && text_.at(pos_) == QLatin1Char('.') && text_.at(pos_ + 1).isDigit()) {
            ++pos_;
            while (pos_ < text_.size() && text_.at(pos_).isDigit())
                ++pos_;
        }
        return {Tok::Number, text_.mid(start, pos_ - start), start};
    }

    Token NameToken()
    {
        const int start = pos_;
        while (pos_ < text_.size() && (text_.at(pos_).isLetterOrNumber() || text_.at(pos_) == QLatin1Char('_')))
            ++pos_;
        // A trailing # belongs to the name, as in Line#.
        if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('#'))
            ++pos_;
        return {Tok::Name, text_.mid(start, pos_ - start), start};
    }

    // A quoted text; a doubled quote stands for the quote itself.
    QString QuotedText(QChar quote)
    {
        const int start = pos_++;
        QString value;
        while (pos_ < text_.size()) {
            const QChar c = text_.at(pos_++);
            if (c != quote) {
                value += c;
                continue;
            }
            // 'It''s' gives It's.
            if (pos_ < text_.size() && text_.at(pos_) == quote) {
                value += c;
                ++pos_;
                continue;
            }
            return value;
        }
        throw ReportError(QStringLiteral("tanda kutip pada posisi %1 tidak ditutup").arg(start + 1));
    }

    // A reference, so the text passed to the constructor must outlive the tokenizer.
    const QString &text_;
    int pos_ = 0;
};

// Builds a Binary node whose name is the operator and whose two args are the operands, left first.
std::unique_ptr<Expr> MakeBinary(const QString &op, std::unique_ptr<Expr> left, std::unique_ptr<Expr> right)
{
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Binary;
    e->name = op;
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    return e;
}

// Pascal precedence: relations bind loosest, then + - or, then * / div mod and.
class Parser
{
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) { }

    // Parses the whole token list as one relation. Leftover tokens, such as the second 1 in "1 1",
    // are an error.
    std::unique_ptr<Expr> Whole()
    {
        auto e = Relation();
        if (Peek().kind != Tok::End)
            Fail(QStringLiteral("\"%1\" tidak diharapkan").arg(Peek().text));
        return e;
    }

private:
    const Token &Peek() const { return tokens_[index_]; }
    // Take never moves past the final End token, so repeated Peek and Take at the end keep
    // returning End.
    Token Take() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }

    bool IsSymbol(const char *s) const { return Peek().kind == Tok::Symbol && Peek().text == QLatin1String(s); }
    bool IsWord(const char *w) const
    {
        // Word operators match case-insensitively, so AND, And and and are the same.
        return Peek().kind == Tok::Name && Peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    void Expect(const char *s)
    {
        if (!IsSymbol(s))
            Fail(Peek().kind == Tok::End ? QStringLiteral("\"%1\" hilang di akhir").arg(QLatin1String(s))
                                         : QStringLiteral("\"%1\" diharapkan").arg(QLatin1String(s)));
        Take();
    }

    [[noreturn]] void Fail(const QString &why) const
    {
        throw ReportError(QStringLiteral("%1 (posisi %2)").arg(why).arg(Peek().position + 1));
    }

    // A relation takes at most one comparison: "a < b < c" leaves "< c" unparsed, and Whole
    // rejects it.
    std::unique_ptr<Expr> Relation()
    {
        auto left = Sum();
        // The tokenizer already joined "<=", so testing "<" first cannot split it.
        static const char *const ops[] = {"=", "<>", "<", ">", "<=", ">="};
        for (const char *op : ops) {
            if (IsSymbol(op)) {
                Take();
                return MakeBinary(QLatin1String(op), std::move(left), Sum());
            }
        }
        return left;
    }

    std::unique_ptr<Expr> Sum()
    {
        // Operators are left-associative: "10 - 3 - 2" builds ((10 - 3) - 2), which is 5.
        auto left = Product();
        for (;;) {
            QString op;
            if (IsSymbol("+") || IsSymbol("-"))
                op = Take().text;
            else if (IsWord("or"))
                op = Take().text.toLower();
            else
                return left;
            left = MakeBinary(op, std::move(left), Product());
        }
    }

    std::unique_ptr<Expr> Product()
    {
        auto left = Factor();
        for (;;) {
            QString op;
            if (IsSymbol("*") || IsSymbol("/"))
                op = Take().text;
            else if (IsWord("div") || IsWord("mod") || IsWord("and"))
                op = Take().text.toLower();
            else
                return left;
            left = MakeBinary(op, std::move(left), Factor());
        }
    }

    std::unique_ptr<Expr> Factor()
    {
        const Token &t = Peek();
        if (t.kind == Tok::End)
            Fail(QStringLiteral("ekspresi berakhir sebelum waktunya"));
        // Unary minus and not bind tighter than any binary operator. "-2 * 3" negates 2 first, and
        // "not a and b" is (not a) and b.
        if (IsSymbol("-") || IsWord("not")) {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Unary;
            e->name = Take().text.toLower();
            e->args.push_back(Factor());
            return e;
        }
        // A unary plus is dropped.
        if (IsSymbol("+")) {
            Take();
            return Factor();
        }
        // Square brackets group like parentheses, but each bracket must be closed by its own kind.
        if (IsSymbol("(") || IsSymbol("[")) {
            const bool square = IsSymbol("[");
            Take();
            auto e = Relation();
            Expect(square ? "]" : ")");
            return e;
        }
        if (t.kind == Tok::Number) {
            auto e = std::make_unique<Expr>();
            const QString digits = Take().text;
            if (digits.contains(QLatin1Char('.'))) {
                e->literal = ReportValue::OfReal(digits.toDouble());
                return e;
            }
            // Integer literals that do not fit in 64 bits are rejected rather than turned into
            // reals.
            bool fits = false;
            e->literal = ReportValue::OfInteger(digits.toLongLong(&fits));
            if (!fits)
                throw ReportError(QStringLiteral("angka %1 terlalu besar (posisi %2)").arg(digits).arg(t.position + 1));
            return e;
        }
        if (t.kind == Tok::String) {
            auto e = std::make_unique<Expr>();
            e->literal = ReportValue::OfText(Take().text);
            return e;
        }
        if (t.kind == Tok::Reference)
            return Reference(Take());
        if (t.kind == Tok::Name)
            return NameOrCall();
        Fail(QStringLiteral("\"%1\" tidak diharapkan").arg(t.text));
    }

    // The inside of <...>: a variable or a data set's field.
    std::unique_ptr<Expr> Reference(const Token &t)
    {
        // The inside is parsed by a fresh parser and must be exactly a field or a variable, with
        // nothing left over.
        Parser inner(Tokenizer(t.text).Run());
        auto e = inner.NameOrCall();
        if (inner.Peek().kind != Tok::End || (e->kind != Expr::Kind::Field && e->kind != Expr::Kind::Variable))
            Fail(QStringLiteral("<%1> bukan nama field atau variabel").arg(t.text));
        return e;
    }

    std::unique_ptr<Expr> NameOrCall()
    {
        if (Peek().kind != Tok::Name)
            Fail(QStringLiteral("nama diharapkan"));
        auto e = std::make_unique<Expr>();
        e->name = Take().text;
        // A dot makes a field reference. The field may be a quoted string, as in DBSiswa."Nama".
        if (IsSymbol(".")) {
            Take();
            if (Peek().kind != Tok::String && Peek().kind != Tok::Name)
                Fail(QStringLiteral("nama field diharapkan setelah \"%1.\"").arg(e->name));
            e->kind = Expr::Kind::Field;
            e->field = Take().text;
            return e;
        }
        // An empty argument list is allowed. Each argument is a full relation, so f(a = b) passes
        // a comparison.
        if (IsSymbol("(")) {
            Take();
            e->kind = Expr::Kind::Call;
            if (!IsSymbol(")")) {
                e->args.push_back(Relation());
                while (IsSymbol(",")) {
                    Take();
                    e->args.push_back(Relation());
                }
            }
            Expect(")");
            return e;
        }
        // A bare name with neither a dot nor parentheses is a variable, left for the scope to
        // resolve.
        e->kind = Expr::Kind::Variable;
        return e;
    }

    std::vector<Token> tokens_;
    size_t index_ = 0;
};

[[noreturn]] void TooLarge()
{
    throw ReportError(QStringLiteral("hasil hitungan terlalu besar"));
}

// The GCC/Clang overflow builtins report overflow instead of wrapping. For div and mod, a zero
// divisor and min div -1 are checked before dividing, since both are undefined in C++.
qint64 IntegerArithmetic(const QString &op, qint64 x, qint64 y)
{
    qint64 result = 0;
    bool overflow = false;
    if (op == QLatin1String("+"))
        overflow = __builtin_add_overflow(x, y, &result);
    else if (op == QLatin1String("-"))
        overflow = __builtin_sub_overflow(x, y, &result);
    else if (op == QLatin1String("*"))
        overflow = __builtin_mul_overflow(x, y, &result);
    else if (y == 0)
        throw ReportError(QStringLiteral("pembagian dengan nol"));
    else if (x == std::numeric_limits<qint64>::min() && y == -1)
        overflow = true;
    else
        result = op == QLatin1String("div") ? x / y : x % y;
    if (overflow)
        TooLarge();
    return result;
}

// A real number cut to a whole one for div and mod.
qint64 WholePart(double v)
{
    // The negated test also catches NaN, and 9.2e18 stays below the qint64 limit, so the cast is
    // defined.
    if (!(std::fabs(v) < 9.2e18))
        TooLarge();
    // The cast drops the fraction toward zero: 7.9 gives 7 and -7.9 gives -7.
    return qint64(v);
}

bool BothIntegers(const ReportValue &a, const ReportValue &b)
{
    auto integral = [](const ReportValue &v) {
        return v.type == ReportValue::Type::Integer || v.type == ReportValue::Type::Boolean
               || v.type == ReportValue::Type::Null;
    };
    return integral(a) && integral(b);
}

bool IsTextual(const ReportValue &v)
{
    return v.type == ReportValue::Type::Text || v.type == ReportValue::Type::Date;
}

int Compare(const ReportValue &a, const ReportValue &b)
{
    // Only Integer and Real are numbers here. So Null = 0 compares "" with "0" and is false, and
    // True = 1 compares "True" with "1".
    if (a.IsNumber() && b.IsNumber()) {
        if (BothIntegers(a, b))
            return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
        const double x = a.AsReal(), y = b.AsReal();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.type == ReportValue::Type::Date && b.type == ReportValue::Type::Date)
        return a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
    // Everything else compares as plain text, case-sensitively. A date against a text compares
    // day-first date text, and "10" < "9" holds as text.
    return a.AsText().compare(b.AsText());
}

ReportValue Arithmetic(const QString &op, const ReportValue &a, const ReportValue &b)
{
    // + joins the two sides as text when either is a text or a date: "No. " + 5 gives "No. 5".
    if (op == QLatin1String("+") && (IsTextual(a) || IsTextual(b)))
        return ReportValue::OfText(a.AsText() + b.AsText());
    // / always yields a real, even for whole operands: 7 / 2 = 3.5.
    if (op == QLatin1String("/")) {
        const double y = b.AsReal();
        if (y == 0)
            throw ReportError(QStringLiteral("pembagian dengan nol"));
        return ReportValue::OfReal(a.AsReal() / y);
    }
    // Whole numbers stay whole and exact; a result beyond 64 bits is an error, never a wrapped value.
    if (BothIntegers(a, b))
        return ReportValue::OfInteger(IntegerArithmetic(op, a.integer, b.integer));
    // div and mod on reals cut both sides to whole numbers first: 7.9 div 2 = 3.
    if (op == QLatin1String("div") || op == QLatin1String("mod"))
        return ReportValue::OfInteger(IntegerArithmetic(op, WholePart(a.AsReal()), WholePart(b.AsReal())));
    // At least one side is Real here. A text or date operand reaches AsReal and throws.
    const double x = a.AsReal(), y = b.AsReal();
    if (op == QLatin1String("+"))
        return ReportValue::OfReal(x + y);
    if (op == QLatin1String("-"))
        return ReportValue::OfReal(x - y);
    return ReportValue::OfReal(x * y);
}

ReportValue EvaluateBinary(const Expr &expr, ExpressionScope &scope)
{
    const QString &op = expr.name;
    // and and or evaluate the right side only when the left side does not already decide the
    // result.
    if (op == QLatin1String("and"))
        return ReportValue::OfBoolean(Evaluate(*expr.args[0], scope).IsTrue()
                                      && Evaluate(*expr.args[1], scope).IsTrue());
    if (op == QLatin1String("or"))
        return ReportValue::OfBoolean(Evaluate(*expr.args[0], scope).IsTrue()
                                      || Evaluate(*expr.args[1], scope).IsTrue());
    const ReportValue a = Evaluate(*expr.args[0], scope);
    const ReportValue b = Evaluate(*expr.args[1], scope);
    if (op == QLatin1String("="))
        return ReportValue::OfBoolean(Compare(a, b) == 0);
    if (op == QLatin1String("<>"))
        return ReportValue::OfBoolean(Compare(a, b) != 0);
    if (op == QLatin1String("<"))
        return ReportValue::OfBoolean(Compare(a, b) < 0);
    if (op == QLatin1String(">"))
        return ReportValue::OfBoolean(Compare(a, b) > 0);
    if (op == QLatin1String("<="))
        return ReportValue::OfBoolean(Compare(a, b) <= 0);
    if (op == QLatin1String(">="))
        return ReportValue::OfBoolean(Compare(a, b) >= 0);
    return Arithmetic(op, a, b);
}

// Where the "]" that closes the expression opened at start lies, minding quotes and nesting.
int ClosingBracket(const QString &text, int start)
{
    int depth = 0;
    QChar quote;
    for (int i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Brackets inside quotes are ignored. A quote closes only on the same character, so an
        // apostrophe inside double quotes does not end the string.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        // start points at the opening "[", which brings depth to 1, and the matching "]" brings it
        // back to 0.
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']') && --depth == 0)
            return i;
    }
    return -1;
}

}  // namespace

// Any tokenizer or parser error is rethrown with the whole expression text placed before the
// cause.
std::unique_ptr<Expr> ParseExpression(const QString &text)
{
    try {
        return Parser(Tokenizer(text).Run()).Whole();
    } catch (const ReportError &e) {
        throw ReportError(QStringLiteral("Ekspresi [%1] salah: %2").arg(text, e.Message()));
    }
}

ReportValue Evaluate(const Expr &expr, ExpressionScope &scope)
{
    switch (expr.kind) {
    case Expr::Kind::Literal:
        return expr.literal;
    case Expr::Kind::Field:
        return scope.Field(expr);
    case Expr::Kind::Variable:
        return scope.Variable(expr);
    case Expr::Kind::Call:
        return scope.Call(expr);
    case Expr::Kind::Unary: {
        const ReportValue v = Evaluate(*expr.args[0], scope);
        if (expr.name == QLatin1String("not"))
            return ReportValue::OfBoolean(!v.IsTrue());
        // Negating an integer or Null stays whole and overflow-checked: -Null gives 0, and
        // negating the smallest qint64 is an error.
        if (v.type == ReportValue::Type::Integer || v.IsNull())
            return ReportValue::OfInteger(IntegerArithmetic(QStringLiteral("-"), 0, v.integer));
        // Booleans and reals negate as reals, so -True gives -1 as a Real. A text throws from
        // AsReal.
        return ReportValue::OfReal(-v.AsReal());
    }
    case Expr::Kind::Binary:
        return EvaluateBinary(expr, scope);
    }
    return {};
}

// Visits in pre-order: each node comes before its arguments, which are visited left to right.
void VisitExpression(Expr &expr, const std::function<void(Expr &)> &visit)
{
    visit(expr);
    for (auto &arg : expr.args)
        VisitExpression(*arg, visit);
}

std::vector<TextPart> ParseTextTemplate(const QString &text)
{
    std::vector<TextPart> parts;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        if (text.at(i) != QLatin1Char('[')) {
            literal += text.at(i++);
            continue;
        }
        // A "]" with no "[" before it stays literal text, while an unmatched "[" is an error.
        const int end = ClosingBracket(text, i);
        if (end < 0)
            throw ReportError(QStringLiteral("Tanda \"[\" pada posisi %1 tidak ditutup dengan \"]\".").arg(i + 1));
        // Literal pieces are emitted only when non-empty, so "[a][b]" yields two expression parts
        // and no empty literal.
        if (!literal.isEmpty())
            parts.push_back({literal, QString(), nullptr});
        literal.clear();
        const QString source = text.mid(i + 1, end - i - 1);
        // Each expression is parsed here, so one bad expression makes the whole template throw.
        parts.push_back({QString(), source, ParseExpression(source)});
        i = end + 1;
    }
    if (!literal.isEmpty())
        parts.push_back({literal, QString(), nullptr});
    return parts;
}
