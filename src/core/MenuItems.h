/*
 * Lists the main window's menu as fixed records of object name, caption, tag and level, in the
 * order the items are created. Schema.cpp walks this table when it builds a new database and
 * stores one tblmenu row per item for the administrator group, with each caption indented by four
 * blanks per level.
 */
#pragma once

#include <array>

// The main window's menu in order of creation: each item's Tag is its right number
// in tblmenu, and its level (0 top, 1 below) sets the blanks before the stored caption.
struct MenuItemInfo
{
    const char *name;
    const char *caption;
    // Top items carry the one-digit tags 1 to 7, and each child's tag is its parent's tag times
    // ten plus its place under it, so Login under File (1) is 11 and Exit is 12.
    int tag;
    // Only 0 or 1 occur here; the stored caption gets four blanks for each level.
    int level;
};

// The 32 must match the number of entries: more entries do not compile, and fewer would leave
// zeroed items with null names and captions at the end.
inline constexpr std::array<MenuItemInfo, 32> MainMenuItems = {{
    {"File1", "File", 1, 0},
    {"Login1", "Login", 11, 1},
    {"Exit1", "Exit", 12, 1},
    {"Database1", "Database", 2, 0},
    {"KoneksiDatabase1", "Koneksi Database", 21, 1},
    {"BackupDatabase1", "Backup Database", 22, 1},
    {"RestoreDatabase1", "Restore Database", 23, 1},
    {"Utilitas1", "Utilitas", 3, 0},
    {"IdentitasInstansi1", "Identitas Sekolah", 31, 1},
    {"BuatGroupAkses1", "Group Akses", 32, 1},
    {"UserProgram1", "User Program", 33, 1},
    {"Akuntansi1", "Data Siswa", 4, 0},
    {"PengelolaanAkun1", "Tahun Ajaran", 41, 1},
    {"DataKelas1", "Data Kelas", 42, 1},
    {"InputDataSiswa1", "Input Data Siswa", 43, 1},
    {"ImportDataSiswa1", "Import Data Siswa ", 44, 1},
    {"MutasiSiswa1", "Mutasi Siswa", 45, 1},
    {"SiswaNonAktif1", "Siswa NonAktif", 46, 1},
    {"ransaksi1", "Pembayaran", 5, 0},
    {"PendapatanTunai1", "Test Printer", 51, 1},
    {"DataBank1", "Data Bank", 52, 1},
    {"PengeluaranTunai1", "Jenis Pembayaran", 53, 1},
    {"PemindahanKAS1", "Proses Billing", 54, 1},
    {"Hutang1", "Pembayaran Siswa", 55, 1},
    {"KoreksiPembayaran1", "Koreksi Pembayaran", 56, 1},
    {"Laporan1", "Laporan", 6, 0},
    {"LaporanTransaksi1", "Laporan Siswa", 61, 1},
    {"LaporanBukuBesar1", "Laporan Pembayaran", 62, 1},
    {"LaporanKekayaan1", "Laporan Tunggakan", 63, 1},
    {"Bantuan1", "Bantuan", 7, 0},
    {"entangKami1", "Tentang Kami", 71, 1},
    {"ManualProgram1", "Manual Program", 72, 1},
}};
