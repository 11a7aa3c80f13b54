#pragma once

#include <QString>

// The columns of the views Qmutasi and Qbilling in their order, without the
// student's photograph: what a list or a list report reads. Only the student
// windows and the cards read Foto, by adding it to these.
namespace ViewColumns {

QString Qmutasi();
QString Qbilling();

}
