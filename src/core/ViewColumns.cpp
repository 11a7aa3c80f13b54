/*
 * Builds the column lists of the Qmutasi and Qbilling views from shared constant strings, keeping
 * both lists in view order.
 */
#include "ViewColumns.h"

namespace {

const char *const PlacementColumns =
    "idmutasi, Noinduk, idkelas, idtahunajaran, tglmutasiKelas, KeteranganMutasi, flagKelas, flagaktif,"
    " keterangantambahan, Mutasiaddby, NISN, Nama, JenisKelamin, TempatLahir, TanggalLahir, Agama, AlamatSiswa,"
    " TELP, wali, flagImport, FlagNonAktif, TahunAjaran, semester, Mulai, Akhir, DateAdd, TahunAjaranAddby, Aktif,"
    " tingkat, kelas, keteranganKelas";

const char *const BillColumns =
    "idBilling, idJenisPembayaran, idMutasi, NamaBilling, BesarPembayaran, LamaAngsuran, AngsuranKe, tglBilling,"
    " Posting, tglBayar, jumlahBayar, KeteranganBilling, BillingTahunAjaran, Diskon, StatusBilling, FlagAngsuran,"
    " BillingAddBy, BillingDateAdd, JenisPembayaran, itemPembayaran";

const char *const BillTailColumns = "PembayaranVia, FakturBayar";

}  // namespace

QString ViewColumns::Qmutasi()
{
    return QLatin1String(PlacementColumns);
}

QString ViewColumns::Qbilling()
{
    // The bill columns come first, then the placement columns, then the payment channel and
    // receipt. The removal of "idmutasi, " depends on idmutasi being first in the placement list
    // and followed by a comma and a space.
    return QLatin1String(BillColumns) + QStringLiteral(", ")
           + QString(QLatin1String(PlacementColumns)).remove(QStringLiteral("idmutasi, ")) + QStringLiteral(", ")
           + QLatin1String(BillTailColumns);
}
