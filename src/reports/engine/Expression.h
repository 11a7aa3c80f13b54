#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// One value met while filling a report: a field of a data set, a literal, or the
// result of an operator or function.
struct ReportValue
{
    enum class Type { Null, Integer, Real, Text, Date, Boolean, Bytes };

    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0;
    QString text;
    QDate date;
    QByteArray bytes;

    static ReportValue FromVariant(const QVariant &value);
    static ReportValue OfInteger(qint64 v);
    static ReportValue OfReal(double v);
    static ReportValue OfText(const QString &v);
    static ReportValue OfDate(const QDate &v);
    static ReportValue OfBoolean(bool v);

    bool IsNull() const { return type == Type::Null; }
    bool IsNumber() const { return type == Type::Integer || type == Type::Real; }
    double AsReal() const;
    // The value as plain text, without any display format.
    QString AsText() const;
    // A condition's verdict: non-zero numbers, true, and non-empty texts hold.
    bool IsTrue() const;
};

// A parsed expression. Field references are resolved to a data set and a column
// before the report runs, so that evaluating a row does no name lookups.
struct Expr
{
    enum class Kind { Literal, Field, Variable, Unary, Binary, Call };

    Kind kind = Kind::Literal;
    ReportValue literal;
    QString name;   // data set, variable, function, or operator
    QString field;  // the field name of a reference
    std::vector<std::unique_ptr<Expr>> args;
    int dataSet = -1;
    int column = -1;
};

// What an expression can ask of the report that evaluates it.
class ExpressionScope
{
public:
    virtual ~ExpressionScope() = default;
    virtual ReportValue Field(const Expr &reference) = 0;
    virtual ReportValue Variable(const Expr &variable) = 0;
    // Functions other than the operators; SUM receives its argument unevaluated.
    virtual ReportValue Call(const Expr &call) = 0;
};

// Parses the inside of one "[...]" (or "<...>") reference. Throws ReportError with
// the position and the cause when the text is not a valid expression.
std::unique_ptr<Expr> ParseExpression(const QString &text);
ReportValue Evaluate(const Expr &expr, ExpressionScope &scope);
// Calls visit for the expression and every sub-expression.
void VisitExpression(Expr &expr, const std::function<void(Expr &)> &visit);

// A text object's text split into literal pieces and "[...]" expressions.
struct TextPart
{
    QString literal;
    QString source;                    // the expression's text, for messages
    std::unique_ptr<Expr> expression;  // null for a literal piece
};
std::vector<TextPart> ParseTextTemplate(const QString &text);
