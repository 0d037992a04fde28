#!/usr/bin/env bash
# Makes a throw-away PKI for the HTTPS tests in the folder given: a test CA, a server certificate for
# 127.0.0.1 and localhost, a client certificate (PEM, DER, encrypted PEM key and PFX with the password
# "segredo"), and a second CA that trusts none of them.
set -euo pipefail
cd "$1"
ec=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)

openssl req -x509 "${ec[@]}" -keyout ca.key -out ca.pem -days 2 -subj "/CN=Varno Test CA" 2>/dev/null
openssl req -x509 "${ec[@]}" -keyout other-ca.key -out other-ca.pem -days 2 -subj "/CN=Other CA" 2>/dev/null

printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' > server.ext
openssl req "${ec[@]}" -keyout server.key -out server.csr -subj "/CN=localhost" 2>/dev/null
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile server.ext \
  -out server.pem 2>/dev/null

openssl req "${ec[@]}" -keyout client.key -out client.csr -subj "/CN=varno-client" 2>/dev/null
openssl x509 -req -in client.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -out client.pem 2>/dev/null
openssl x509 -in client.pem -outform DER -out client.der
openssl pkcs8 -topk8 -nocrypt -in client.key -outform DER -out client-key.der
openssl pkcs8 -topk8 -in client.key -passout pass:segredo -out client-key-enc.pem
openssl pkcs12 -export -inkey client.key -in client.pem -certfile ca.pem -passout pass:segredo -out client.pfx
