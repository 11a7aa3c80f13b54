-- Schema of the school payment database (SQLite).
-- Texts compare without regard to letter case; dates are 'YYYY-MM-DD' texts;
-- money is whole rupiah; flags are 0/1.

CREATE TABLE tblidentitas (
    namasekolah         VARCHAR(100) COLLATE NOCASE,
    kepSek              VARCHAR(100) COLLATE NOCASE,
    NIPkepSek           VARCHAR(50)  COLLATE NOCASE,
    namaTu              VARCHAR(100) COLLATE NOCASE,
    NIPTu               VARCHAR(50)  COLLATE NOCASE,
    Noregistrasisekolah VARCHAR(50)  COLLATE NOCASE,
    notelp              VARCHAR(50)  COLLATE NOCASE,
    alamat              VARCHAR(200) COLLATE NOCASE,
    kecamatan           VARCHAR(100) COLLATE NOCASE,
    kota                VARCHAR(100) COLLATE NOCASE,
    fax                 VARCHAR(50)  COLLATE NOCASE,
    email               VARCHAR(100) COLLATE NOCASE,
    website             VARCHAR(100) COLLATE NOCASE,
    kodepos             VARCHAR(10)  COLLATE NOCASE,
    logo1               BLOB,
    logo2               BLOB
);

CREATE TABLE tbltahunajaran (
    idTahunAjaran VARCHAR(17) NOT NULL PRIMARY KEY,
    TahunAjaran   VARCHAR(30) COLLATE NOCASE,
    semester      VARCHAR(6)  COLLATE NOCASE,
    Mulai         DATE,
    Akhir         DATE,
    DateAdd       DATE,
    Addby         VARCHAR(25) COLLATE NOCASE,
    Aktif         BOOLEAN NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ux_tahunajaran ON tbltahunajaran (TahunAjaran, semester);
CREATE INDEX ix_tahunajaran_aktif ON tbltahunajaran (Aktif);

CREATE TABLE tblkelas (
    idKelas         VARCHAR(17) NOT NULL PRIMARY KEY,
    tingkat         INTEGER,
    kelas           VARCHAR(25) COLLATE NOCASE,
    keteranganKelas VARCHAR(50) COLLATE NOCASE
);
CREATE UNIQUE INDEX ux_kelas ON tblkelas (kelas);

CREATE TABLE tblsiswa (
    Noinduk      VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY,
    NISN         VARCHAR(30) COLLATE NOCASE,
    Nama         VARCHAR(50) COLLATE NOCASE,
    JenisKelamin VARCHAR(10) COLLATE NOCASE,
    TempatLahir  VARCHAR(30) COLLATE NOCASE,
    TanggalLahir DATE,
    Agama        VARCHAR(30) COLLATE NOCASE,
    AlamatSiswa  VARCHAR(230) COLLATE NOCASE,
    TELP         VARCHAR(200) COLLATE NOCASE,
    wali         VARCHAR(50) COLLATE NOCASE,
    flagImport   BOOLEAN NOT NULL DEFAULT 0,
    FlagNonAktif BOOLEAN NOT NULL DEFAULT 0,
    -- last, so that reading the other columns never walks through a photo's pages
    Foto         BLOB
);

CREATE TABLE tblmutasi (
    idmutasi           VARCHAR(17) NOT NULL PRIMARY KEY,
    Noinduk            VARCHAR(30) COLLATE NOCASE NOT NULL REFERENCES tblsiswa (Noinduk),
    idkelas            VARCHAR(17) REFERENCES tblkelas (idKelas),
    idtahunajaran      VARCHAR(17) REFERENCES tbltahunajaran (idTahunAjaran),
    tglmutasiKelas     DATE,
    KeteranganMutasi   VARCHAR(50) COLLATE NOCASE,
    flagKelas          BOOLEAN NOT NULL DEFAULT 1,
    flagaktif          BOOLEAN NOT NULL DEFAULT 1,
    keterangantambahan TEXT COLLATE NOCASE,
    Mutasiaddby        VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX ix_mutasi_siswa ON tblmutasi (Noinduk);
CREATE INDEX ix_mutasi_kelas ON tblmutasi (idkelas, idtahunajaran);
CREATE INDEX ix_mutasi_tahunajaran ON tblmutasi (idtahunajaran);

CREATE TABLE tblJenisPembayaran (
    idJenisPembayaran VARCHAR(17) NOT NULL PRIMARY KEY,
    JenisPembayaran   VARCHAR(20) COLLATE NOCASE,
    itemPembayaran    VARCHAR(50) COLLATE NOCASE
);
CREATE UNIQUE INDEX ux_jenispembayaran ON tblJenisPembayaran (itemPembayaran);

CREATE TABLE tblbilling (
    idBilling          VARCHAR(17) NOT NULL PRIMARY KEY,
    idJenisPembayaran  VARCHAR(17) REFERENCES tblJenisPembayaran (idJenisPembayaran),
    idMutasi           VARCHAR(17) REFERENCES tblmutasi (idmutasi),
    NamaBilling        VARCHAR(200) COLLATE NOCASE,
    BesarPembayaran    BIGINT,
    LamaAngsuran       INTEGER,
    AngsuranKe         INTEGER,
    tglBilling         DATE,
    Posting            BOOLEAN NOT NULL DEFAULT 0,
    tglBayar           DATE,
    jumlahBayar        BIGINT NOT NULL DEFAULT 0,
    KeteranganBilling  VARCHAR(200) COLLATE NOCASE,
    BillingTahunAjaran VARCHAR(50) COLLATE NOCASE,
    Diskon             BIGINT NOT NULL DEFAULT 0,
    StatusBilling      VARCHAR(50) COLLATE NOCASE,
    FlagAngsuran       BOOLEAN NOT NULL DEFAULT 0,
    BillingAddBy       VARCHAR(50) COLLATE NOCASE,
    BillingDateAdd     DATE,
    PembayaranVia      VARCHAR(100) COLLATE NOCASE,
    FakturBayar        VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX ix_billing_mutasi ON tblbilling (idMutasi);
CREATE INDEX ix_billing_jenis ON tblbilling (idJenisPembayaran);
CREATE INDEX ix_billing_status ON tblbilling (StatusBilling);
CREATE INDEX ix_billing_tglbayar ON tblbilling (tglBayar);
CREATE INDEX ix_billing_faktur ON tblbilling (FakturBayar);

CREATE TABLE tblBank (
    idBank         VARCHAR(17) NOT NULL PRIMARY KEY,
    NamaBank       VARCHAR(100) COLLATE NOCASE,
    NoRekening     VARCHAR(50)  COLLATE NOCASE,
    KeteranganBank VARCHAR(200) COLLATE NOCASE
);
CREATE UNIQUE INDEX ux_bank ON tblBank (NamaBank);

CREATE TABLE tblgroup (
    dgroup     VARCHAR(50) COLLATE NOCASE NOT NULL PRIMARY KEY,
    Keterangan VARCHAR(200) COLLATE NOCASE
);

CREATE TABLE tbluser (
    iduser      VARCHAR(17) NOT NULL PRIMARY KEY,
    duser       VARCHAR(50) COLLATE NOCASE,
    dpassword   VARCHAR(200),
    NamaLengkap VARCHAR(100) COLLATE NOCASE,
    dgroup      VARCHAR(50) COLLATE NOCASE
);
CREATE UNIQUE INDEX ux_user ON tbluser (duser);

CREATE TABLE tblmenu (
    dgroup      VARCHAR(50) COLLATE NOCASE,
    menucaption VARCHAR(100) COLLATE NOCASE,
    menutag     INTEGER,
    menulevel   INTEGER,
    flag        BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX ix_menu_group ON tblmenu (dgroup, menucaption);

CREATE VIEW Qmutasi AS
SELECT m.idmutasi AS idmutasi, m.Noinduk AS Noinduk, m.idkelas AS idkelas, m.idtahunajaran AS idtahunajaran,
       m.tglmutasiKelas AS tglmutasiKelas, m.KeteranganMutasi AS KeteranganMutasi, m.flagKelas AS flagKelas,
       m.flagaktif AS flagaktif, m.keterangantambahan AS keterangantambahan, m.Mutasiaddby AS Mutasiaddby,
       s.NISN AS NISN, s.Nama AS Nama, s.JenisKelamin AS JenisKelamin, s.TempatLahir AS TempatLahir,
       s.TanggalLahir AS TanggalLahir, s.Agama AS Agama, s.AlamatSiswa AS AlamatSiswa, s.Foto AS Foto,
       s.TELP AS TELP, s.wali AS wali, s.flagImport AS flagImport, s.FlagNonAktif AS FlagNonAktif,
       t.TahunAjaran AS TahunAjaran, t.semester AS semester, t.Mulai AS Mulai, t.Akhir AS Akhir,
       t.DateAdd AS DateAdd, t.Addby AS TahunAjaranAddby, t.Aktif AS Aktif,
       k.tingkat AS tingkat, k.kelas AS kelas, k.keteranganKelas AS keteranganKelas
FROM tblmutasi m
JOIN tblsiswa s ON s.Noinduk = m.Noinduk
JOIN tbltahunajaran t ON t.idTahunAjaran = m.idtahunajaran
JOIN tblkelas k ON k.idKelas = m.idkelas;

CREATE VIEW Qbilling AS
SELECT b.idBilling AS idBilling, b.idJenisPembayaran AS idJenisPembayaran, b.idMutasi AS idMutasi,
       b.NamaBilling AS NamaBilling, b.BesarPembayaran AS BesarPembayaran, b.LamaAngsuran AS LamaAngsuran,
       b.AngsuranKe AS AngsuranKe, b.tglBilling AS tglBilling, b.Posting AS Posting, b.tglBayar AS tglBayar,
       b.jumlahBayar AS jumlahBayar, b.KeteranganBilling AS KeteranganBilling,
       b.BillingTahunAjaran AS BillingTahunAjaran, b.Diskon AS Diskon, b.StatusBilling AS StatusBilling,
       b.FlagAngsuran AS FlagAngsuran, b.BillingAddBy AS BillingAddBy, b.BillingDateAdd AS BillingDateAdd,
       j.JenisPembayaran AS JenisPembayaran, j.itemPembayaran AS itemPembayaran,
       q.Noinduk AS Noinduk, q.idkelas AS idkelas, q.idtahunajaran AS idtahunajaran,
       q.tglmutasiKelas AS tglmutasiKelas, q.KeteranganMutasi AS KeteranganMutasi, q.flagKelas AS flagKelas,
       q.flagaktif AS flagaktif, q.keterangantambahan AS keterangantambahan, q.Mutasiaddby AS Mutasiaddby,
       q.NISN AS NISN, q.Nama AS Nama, q.JenisKelamin AS JenisKelamin, q.TempatLahir AS TempatLahir,
       q.TanggalLahir AS TanggalLahir, q.Agama AS Agama, q.AlamatSiswa AS AlamatSiswa, q.Foto AS Foto,
       q.TELP AS TELP, q.wali AS wali, q.flagImport AS flagImport, q.FlagNonAktif AS FlagNonAktif,
       q.TahunAjaran AS TahunAjaran, q.semester AS semester, q.Mulai AS Mulai, q.Akhir AS Akhir,
       q.DateAdd AS DateAdd, q.TahunAjaranAddby AS TahunAjaranAddby, q.Aktif AS Aktif,
       q.tingkat AS tingkat, q.kelas AS kelas, q.keteranganKelas AS keteranganKelas,
       b.PembayaranVia AS PembayaranVia, b.FakturBayar AS FakturBayar
FROM tblbilling b
JOIN tblJenisPembayaran j ON j.idJenisPembayaran = b.idJenisPembayaran
JOIN Qmutasi q ON q.idmutasi = b.idMutasi;

CREATE VIEW Qmenu AS
SELECT u.iduser AS iduser, u.duser AS duser, u.dpassword AS dpassword, u.NamaLengkap AS NamaLengkap,
       u.dgroup AS dgroup, m.menucaption AS menucaption, m.menutag AS menutag, m.menulevel AS menulevel,
       m.flag AS flag
FROM tbluser u
JOIN tblmenu m ON m.dgroup = u.dgroup;

-- Since schema version 2: an older database gets what follows when it is opened.

-- The receipt register: every receipt number drawn, who drew it, when the receipt
-- was opened and when it was closed. Its key keeps two desks from sharing a number.
CREATE TABLE tblfaktur (
    FakturBayar VARCHAR(50) COLLATE NOCASE NOT NULL PRIMARY KEY,
    FakturUser  VARCHAR(50) COLLATE NOCASE,
    FakturAddBy VARCHAR(50) COLLATE NOCASE,
    tglBuka     DATETIME,
    tglTutup    DATETIME
);
-- Receipts written before the register existed keep their numbers.
INSERT INTO tblfaktur (FakturBayar, FakturAddBy, tglBuka, tglTutup)
SELECT FakturBayar, MIN(BillingAddBy), MIN(tglBayar), MAX(tglBayar) FROM tblbilling
WHERE FakturBayar <> '' GROUP BY FakturBayar;

-- Every bill row a cancellation or correction reset or deleted, as it was, with
-- who did it, when and why. Rows are only ever added.
CREATE TABLE tblaudit (
    idAudit            VARCHAR(17) NOT NULL PRIMARY KEY,
    Aksi               VARCHAR(30) COLLATE NOCASE,
    Alasan             VARCHAR(200) COLLATE NOCASE,
    AuditUser          VARCHAR(50) COLLATE NOCASE,
    AuditBy            VARCHAR(50) COLLATE NOCASE,
    tglAudit           DATETIME,
    idBilling          VARCHAR(17),
    idJenisPembayaran  VARCHAR(17),
    idMutasi           VARCHAR(17),
    NamaBilling        VARCHAR(200) COLLATE NOCASE,
    BesarPembayaran    BIGINT,
    LamaAngsuran       INTEGER,
    AngsuranKe         INTEGER,
    tglBilling         DATE,
    Posting            BOOLEAN,
    tglBayar           DATE,
    jumlahBayar        BIGINT,
    KeteranganBilling  VARCHAR(200) COLLATE NOCASE,
    BillingTahunAjaran VARCHAR(50) COLLATE NOCASE,
    Diskon             BIGINT,
    StatusBilling      VARCHAR(50) COLLATE NOCASE,
    FlagAngsuran       BOOLEAN,
    BillingAddBy       VARCHAR(50) COLLATE NOCASE,
    BillingDateAdd     DATE,
    PembayaranVia      VARCHAR(100) COLLATE NOCASE,
    FakturBayar        VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX ix_audit_billing ON tblaudit (idBilling);
CREATE INDEX ix_audit_tgl ON tblaudit (tglAudit);
CREATE TRIGGER tblaudit_tetap_ubah BEFORE UPDATE ON tblaudit
BEGIN SELECT RAISE(ABORT, 'Catatan audit tidak boleh diubah atau dihapus.'); END;
CREATE TRIGGER tblaudit_tetap_hapus BEFORE DELETE ON tblaudit
BEGIN SELECT RAISE(ABORT, 'Catatan audit tidak boleh diubah atau dihapus.'); END;
