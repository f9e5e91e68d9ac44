// Trusts or distrusts the loopback server's test CA inside the Wine prefix it runs in:
//   test_ca add <ca.der>      adds the certificate to the local machine's "Root" store
//   test_ca remove <ca.der>   deletes it from there again (nothing to delete is no failure)
// Wine keeps that store in the prefix's registry, so the host's own trust is never touched.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Store {
    HCERTSTORE handle = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0,
                                      CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    ~Store() {
        if (handle) CertCloseStore(handle, 0);
    }
};

bool add(HCERTSTORE store, const std::vector<BYTE>& der) {
    return CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(),
                                            static_cast<DWORD>(der.size()),
                                            CERT_STORE_ADD_REPLACE_EXISTING, nullptr) != FALSE;
}

// The store keeps each certificate as a registry key named by its SHA-1 hash. Wine's
// CertDeleteCertificateFromStore on the system store succeeds but leaves that key in place, so
// the key itself is deleted.
bool remove(const std::vector<BYTE>& der) {
    PCCERT_CONTEXT cert =
        CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()));
    if (!cert) return false;
    BYTE hash[20];
    DWORD size = sizeof hash;
    const bool hashed = CertGetCertificateContextProperty(cert, CERT_SHA1_HASH_PROP_ID, hash, &size) != FALSE;
    CertFreeCertificateContext(cert);
    if (!hashed || size != sizeof hash) return false;
    char key[128] = "Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\";
    for (BYTE b : hash) std::snprintf(key + std::strlen(key), 3, "%02X", b);
    const LONG result = RegDeleteKeyA(HKEY_LOCAL_MACHINE, key);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "add") != 0 && std::strcmp(argv[1], "remove") != 0)) {
        std::fprintf(stderr, "usage: test_ca add|remove <ca.der>\n");
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    const std::vector<BYTE> der{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (der.empty()) {
        std::fprintf(stderr, "test_ca: cannot read %s\n", argv[2]);
        return 1;
    }
    bool ok;
    if (std::strcmp(argv[1], "add") == 0) {
        Store store;
        if (!store.handle) {
            std::fprintf(stderr, "test_ca: cannot open the Root store (%lu)\n", GetLastError());
            return 1;
        }
        ok = add(store.handle, der);
    } else {
        ok = remove(der);
    }
    if (!ok) std::fprintf(stderr, "test_ca: %s failed (%lu)\n", argv[1], GetLastError());
    return ok ? 0 : 1;
}
