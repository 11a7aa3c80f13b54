-- Schema of the school payment database (PostgreSQL).
-- Texts compare without regard to letter case (citext); dates are DATE; money is
-- whole rupiah (BIGINT); flags are booleans.

CREATE EXTENSION IF NOT EXISTS citext;

-- Marks the database as this program's, with the version of its schema.
CREATE TABLE tblaplikasi (
    idaplikasi INTEGER NOT NULL,
    versiskema INTEGER NOT NULL
);

CREATE TABLE tblidentitas (
    namasekolah         CITEXT,
    kepSek              CITEXT,
    NIPkepSek           CITEXT,
    namaTu              CITEXT,
    NIPTu               CITEXT,
    Noregistrasisekolah CITEXT,
    notelp              CITEXT,
    alamat              CITEXT,
    kecamatan           CITEXT,
    kota                CITEXT,
    fax                 CITEXT,
    email               CITEXT,
    website             CITEXT,
    kodepos             CITEXT,
    logo1               BYTEA,
    logo2               BYTEA
);

CREATE TABLE tbltahunajaran (
    idTahunAjaran CITEXT NOT NULL PRIMARY KEY,
    TahunAjaran   CITEXT,
    semester      CITEXT,
    Mulai         DATE,
    Akhir         DATE,
    DateAdd       DATE,
    Addby         CITEXT,
    Aktif         BOOLEAN NOT NULL DEFAULT false
);
CREATE UNIQUE INDEX ux_tahunajaran ON tbltahunajaran (TahunAjaran, semester);
CREATE INDEX ix_tahunajaran_aktif ON tbltahunajaran (Aktif);

CREATE TABLE tblkelas (
    idKelas         CITEXT NOT NULL PRIMARY KEY,
    tingkat         INTEGER,
    kelas           CITEXT,
    keteranganKelas CITEXT
);
CREATE UNIQUE INDEX ux_kelas ON tblkelas (kelas);

CREATE TABLE tblsiswa (
    Noinduk      CITEXT NOT NULL PRIMARY KEY,
    NISN         CITEXT,
    Nama         CITEXT,
    JenisKelamin CITEXT,
    TempatLahir  CITEXT,
    TanggalLahir DATE,
    Agama        CITEXT,
    AlamatSiswa  CITEXT,
    TELP         CITEXT,
    wali         CITEXT,
    flagImport   BOOLEAN NOT NULL DEFAULT false,
    FlagNonAktif BOOLEAN NOT NULL DEFAULT false,
    Foto         BYTEA
);

CREATE TABLE tblmutasi (
    idmutasi           CITEXT NOT NULL PRIMARY KEY,
    Noinduk            CITEXT NOT NULL REFERENCES tblsiswa (Noinduk),
    idkelas            CITEXT REFERENCES tblkelas (idKelas),
    idtahunajaran      CITEXT REFERENCES tbltahunajaran (idTahunAjaran),
    tglmutasiKelas     DATE,
    KeteranganMutasi   CITEXT,
    flagKelas          BOOLEAN NOT NULL DEFAULT true,
    flagaktif          BOOLEAN NOT NULL DEFAULT true,
    keterangantambahan CITEXT,
    Mutasiaddby        CITEXT
);
CREATE INDEX ix_mutasi_siswa ON tblmutasi (Noinduk);
CREATE INDEX ix_mutasi_kelas ON tblmutasi (idkelas, idtahunajaran);
CREATE INDEX ix_mutasi_tahunajaran ON tblmutasi (idtahunajaran);

CREATE TABLE tblJenisPembayaran (
    idJenisPembayaran CITEXT NOT NULL PRIMARY KEY,
    JenisPembayaran   CITEXT,
    itemPembayaran    CITEXT
);
CREATE UNIQUE INDEX ux_jenispembayaran ON tblJenisPembayaran (itemPembayaran);

CREATE TABLE tblbilling (
    idBilling          CITEXT NOT NULL PRIMARY KEY,
    idJenisPembayaran  CITEXT REFERENCES tblJenisPembayaran (idJenisPembayaran),
    idMutasi           CITEXT REFERENCES tblmutasi (idmutasi),
    NamaBilling        CITEXT,
    BesarPembayaran    BIGINT,
    LamaAngsuran       INTEGER,
    AngsuranKe         INTEGER,
    tglBilling         DATE,
    Posting            BOOLEAN NOT NULL DEFAULT false,
    tglBayar           DATE,
    jumlahBayar        BIGINT NOT NULL DEFAULT 0,
    KeteranganBilling  CITEXT,
    BillingTahunAjaran CITEXT,
    Diskon             BIGINT NOT NULL DEFAULT 0,
    StatusBilling      CITEXT,
    FlagAngsuran       BOOLEAN NOT NULL DEFAULT false,
    BillingAddBy       CITEXT,
    BillingDateAdd     DATE,
    PembayaranVia      CITEXT,
    FakturBayar        CITEXT
);
CREATE INDEX ix_billing_mutasi ON tblbilling (idMutasi);
CREATE INDEX ix_billing_jenis ON tblbilling (idJenisPembayaran);
CREATE INDEX ix_billing_status ON tblbilling (StatusBilling);
CREATE INDEX ix_billing_tglbayar ON tblbilling (tglBayar);
CREATE INDEX ix_billing_faktur ON tblbilling (FakturBayar);

CREATE TABLE tblBank (
    idBank         CITEXT NOT NULL PRIMARY KEY,
    NamaBank       CITEXT,
    NoRekening     CITEXT,
    KeteranganBank CITEXT
);
CREATE UNIQUE INDEX ux_bank ON tblBank (NamaBank);

CREATE TABLE tblgroup (
    dgroup     CITEXT NOT NULL PRIMARY KEY,
    Keterangan CITEXT
);

CREATE TABLE tbluser (
    iduser      CITEXT NOT NULL PRIMARY KEY,
    duser       CITEXT,
    dpassword   TEXT,
    NamaLengkap CITEXT,
    dgroup      CITEXT
);
CREATE UNIQUE INDEX ux_user ON tbluser (duser);

CREATE TABLE tblmenu (
    dgroup      CITEXT,
    menucaption CITEXT,
    menutag     INTEGER,
    menulevel   INTEGER,
    flag        BOOLEAN NOT NULL DEFAULT false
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
    FakturBayar CITEXT NOT NULL PRIMARY KEY,
    FakturUser  CITEXT,
    FakturAddBy CITEXT,
    tglBuka     TIMESTAMP,
    tglTutup    TIMESTAMP
);
-- Receipts written before the register existed keep their numbers.
INSERT INTO tblfaktur (FakturBayar, FakturAddBy, tglBuka, tglTutup)
SELECT FakturBayar, MIN(BillingAddBy), MIN(tglBayar), MAX(tglBayar) FROM tblbilling
WHERE FakturBayar <> '' GROUP BY FakturBayar;

-- Every bill row a cancellation or correction reset or deleted, as it was, with
-- who did it, when and why. Rows are only ever added.
CREATE TABLE tblaudit (
    idAudit            CITEXT NOT NULL PRIMARY KEY,
    Aksi               CITEXT,
    Alasan             CITEXT,
    AuditUser          CITEXT,
    AuditBy            CITEXT,
    tglAudit           TIMESTAMP,
    idBilling          CITEXT,
    idJenisPembayaran  CITEXT,
    idMutasi           CITEXT,
    NamaBilling        CITEXT,
    BesarPembayaran    BIGINT,
    LamaAngsuran       INTEGER,
    AngsuranKe         INTEGER,
    tglBilling         DATE,
    Posting            BOOLEAN,
    tglBayar           DATE,
    jumlahBayar        BIGINT,
    KeteranganBilling  CITEXT,
    BillingTahunAjaran CITEXT,
    Diskon             BIGINT,
    StatusBilling      CITEXT,
    FlagAngsuran       BOOLEAN,
    BillingAddBy       CITEXT,
    BillingDateAdd     DATE,
    PembayaranVia      CITEXT,
    FakturBayar        CITEXT
);
CREATE INDEX ix_audit_billing ON tblaudit (idBilling);
CREATE INDEX ix_audit_tgl ON tblaudit (tglAudit);
CREATE FUNCTION tblaudit_tetap() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'Catatan audit tidak boleh diubah atau dihapus.' USING ERRCODE = '23001'; END $$;
CREATE TRIGGER tblaudit_tetap BEFORE UPDATE OR DELETE ON tblaudit
FOR EACH ROW EXECUTE FUNCTION tblaudit_tetap();
CREATE TRIGGER tblaudit_tetap_kosongkan BEFORE TRUNCATE ON tblaudit
FOR EACH STATEMENT EXECUTE FUNCTION tblaudit_tetap();
