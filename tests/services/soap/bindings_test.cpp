// The generated bindings against a loopback SOAP server: the requests they post and the responses they
// read, for the rpc-encoded and document-literal services and the plain HTTP ones.

#include "platform/soap/errors.h"
#include "services/soap/ApisulLog.h"
#include "services/soap/ApisulLogProd.h"
#include "services/soap/U_AverbacaoSeguroATM.h"
#include "services/soap/WSCTe.h"
#include "services/soap/WSCargas.h"
#include "services/soap/WSIntegracaoRavex.h"
#include "services/soap/WS_CEP.h"
#include "services/soap/bindings.h"
#include "soap_test_server.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace varno::services {
namespace {

using soap::testing::CannedReply;
using soap::testing::SoapTestServer;

// Tests the generated SOAP bindings against SoapTestServer, which answers with canned replies in
// order and records each request's headers, target and body. Each test builds a service on the
// server URL, calls an operation and checks the result object. It then parses the posted XML with
// QDomDocument to check element names, order, namespaces and attributes. registerBindings runs
// once before the suite so that the type and invocation registries are filled, and the last test
// checks the invocation registry directly. The namespace constants are the ones the assertions
// compare elements against.
const QString CargaNs =
    QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga");
const QString DocumentosNs =
    QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Documentos");
const QString ArraysNs = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
const QString EnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// Returns the first direct child whose local name matches, whatever its namespace, or a null
// element when there is none.
QDomElement childNamed(const QDomElement& parent, QStringView localName) {
    for (auto child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.localName() == localName)
            return child;
    return {};
}

class Bindings : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerBindings(); }

    // The element the body of a posted request wraps its parameters in.
    static QDomElement operationElement(const std::string& body) {
        // A QDomElement only refers into its document, so each parsed document is kept in
        // documents() and the returned element stays usable.
        auto* document = new QDomDocument; // kept for the element's lifetime in the test
        documents().emplace_back(document);
        // The true argument turns on namespace processing, which localName() and namespaceURI()
        // need.
        EXPECT_TRUE(document->setContent(QByteArray::fromStdString(body), true)) << body;
        for (auto child = document->documentElement().firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            if (child.localName() == u"Body")
                return child.firstChildElement();
        // Null when the envelope has no Body child.
        return {};
    }

    static QStringList childNames(const QDomElement& element) {
        QStringList names;
        for (auto child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            names << child.localName();
        return names;
    }

    // For example, "GravarLog" with an empty result gives an envelope whose body holds an empty
    // GravarLogResponse in the tempuri.org namespace.
    static std::string documentResponse(const std::string& operation, const std::string& result) {
        return R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><)" + operation +
               R"(Response xmlns="http://tempuri.org/">)" + result + "</" + operation +
               "Response></s:Body></s:Envelope>";
    }

private:
    static std::vector<std::unique_ptr<QDomDocument>>& documents() {
        // A function-local static, so the kept documents live until the program ends.
        static std::vector<std::unique_ptr<QDomDocument>> kept;
        return kept;
    }
};

TEST_F(Bindings, ConsultaCepPostsAnRpcEncodedCallAndReadsTheArrayOfStructs) {
    // The second item comes as a multi-reference, as rpc-encoded servers may send it.
    SoapTestServer server({{200, R"(<?xml version="1.0" encoding="utf-8"?>
<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"
  xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/"
  xmlns:ns1="urn:U_SDM-ISDMCep" xmlns:ns2="urn:ActionWebService">
 <SOAP-ENV:Body>
  <ns1:ConsultaCepResponse>
   <return xsi:type="SOAP-ENC:Array" SOAP-ENC:arrayType="ns2:CepStruct[2]">
    <item xsi:type="ns2:CepStruct"><cod_munic>4106902</cod_munic><cep>80010-000</cep>
      <endereco>Rua XV de Novembro</endereco><uf>PR</uf><nome_munic>Curitiba</nome_munic><bairro>Centro</bairro></item>
    <item href="#2"/>
   </return>
  </ns1:ConsultaCepResponse>
  <multiRef id="2" xsi:type="ns2:CepStruct"><cod_munic>3550308</cod_munic><cep>01001-000</cep><uf>SP</uf>
    <nome_munic>São Paulo</nome_munic><bairro>Sé</bairro><endereco>Praça da Sé</endereco></multiRef>
 </SOAP-ENV:Body>
</SOAP-ENV:Envelope>)"}});

    // The second item is an href to a multiRef outside the response element, and found[1] must
    // resolve it.
    WS_CEP::ISDMCep service(QString::fromStdString(server.url()));
    const soap::Value::Array found =
        service.ConsultaCep(QStringLiteral("hash"), QStringLiteral("80010000"), QString());

    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].as<WS_CEP::CepStruct>()->nome_munic(), QStringLiteral("Curitiba"));
    EXPECT_EQ(found[1].as<WS_CEP::CepStruct>()->bairro(), QStringLiteral("Sé"));

    const auto& request = server.received().at(0);
    // The rpc SOAPAction is the quoted namespace, a hash and the operation name.
    EXPECT_EQ(request.headers.at("soapaction"), "\"urn:U_SDM-ISDMCep#ConsultaCep\"");
    const QDomElement call = operationElement(request.body);
    EXPECT_EQ(call.namespaceURI(), QStringLiteral("urn:U_SDM-ISDMCep"));
    // The call element carries the SOAP encoding style in the envelope namespace.
    EXPECT_EQ(call.attributeNS(EnvelopeNs, QStringLiteral("encodingStyle")),
              QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/"));
    // The parameters go out in declared order, including pInfo, whose value is empty.
    EXPECT_EQ(childNames(call), (QStringList{"pHashAut", "cep", "pInfo"}));
    EXPECT_EQ(
        childNamed(call, u"cep")
            .attributeNS(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type")),
        QStringLiteral("xsd:string"));
    EXPECT_TRUE(childNamed(call, u"cep").namespaceURI().isEmpty());
}

TEST_F(Bindings, OptionalElementsAreWrittenOnlyOnceAssignedEvenWhenEmpty) {
    SoapTestServer server({{200, documentResponse("ConfirmarIntegracaoCarga", "")}});
    auto protocolo = std::make_unique<Freight::Protocolos>();
    // Setting an empty string still marks the member as specified. protocoloIntegracaoCarga is
    // set, and no other member is.
    protocolo->setRastreamentoPedido(QString()); // assigned, empty
    protocolo->setProtocoloIntegracaoCarga(1234);

    WSCargas::ICargas(QString::fromStdString(server.url())).ConfirmarIntegracaoCarga(std::move(protocolo));

    const auto& request = server.received().at(0);
    EXPECT_EQ(request.headers.at("soapaction"), "\"http://tempuri.org/ICargas/ConfirmarIntegracaoCarga\"");
    const QDomElement parameter = childNamed(operationElement(request.body), u"protocolo");
    EXPECT_EQ(parameter.namespaceURI(), QStringLiteral("http://tempuri.org/"));
    // Only the assigned members are written, so unset optional members are omitted.
    EXPECT_EQ(childNames(parameter), (QStringList{"RastreamentoPedido", "protocoloIntegracaoCarga"}));
    const QDomElement empty = childNamed(parameter, u"RastreamentoPedido");
    // The parameter wrapper is in tempuri.org while its members are in the data-contract
    // namespace.
    EXPECT_EQ(empty.namespaceURI(), CargaNs);
    EXPECT_TRUE(empty.text().isEmpty());
    EXPECT_FALSE(empty.hasAttributeNS(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                                      QStringLiteral("nil")));
}

TEST_F(Bindings, DocumentLiteralResultsComeFromTheResultElementAndUnknownElementsAreKept) {
    SoapTestServer server({{200, documentResponse("AdicionarCarga", R"(
      <AdicionarCargaResult xmlns:a="http://schemas.datacontract.org/2004/07/SGT.WebService"
          xmlns:b="http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga">
        <a:CodigoMensagem>0</a:CodigoMensagem>
        <a:Mensagem>Carga integrada</a:Mensagem>
        <a:Objeto><b:protocoloIntegracaoCarga>77</b:protocoloIntegracaoCarga>
          <b:CodigoNovo attr="1">novo</b:CodigoNovo></a:Objeto>
        <a:Status>true</a:Status>
      </AdicionarCargaResult>)")},
                           {200, documentResponse("ConfirmarIntegracaoCarga", "")}});
    WSCargas::ICargas service(QString::fromStdString(server.url()));

    auto retorno = service.AdicionarCarga(std::make_unique<Freight::CargaIntegracao>());
    ASSERT_TRUE(retorno);
    // The result type keeps its suffixed generic name.
    EXPECT_EQ(retorno->typeInfo().xmlName, QStringLiteral("RetornoOfProtocolosVQbIXuKl"));
    EXPECT_TRUE(retorno->Status());
    EXPECT_EQ(retorno->Mensagem(), QStringLiteral("Carga integrada"));
    // DataRetorno was absent from the reply, so it reads as unspecified.
    EXPECT_FALSE(retorno->isSpecified(retorno->indexOf(u"DataRetorno")));
    Freight::Protocolos* protocolo = retorno->Objeto();
    ASSERT_TRUE(protocolo);
    EXPECT_EQ(protocolo->protocoloIntegracaoCarga(), 77);
    // CodigoNovo has no member in the binding, so it is kept as one unknown element.
    ASSERT_EQ(protocolo->unknownElements().size(), 1);

    // Sent back, the protocol carries the element the binding does not know.
    auto object = retorno->get(retorno->indexOf(u"Objeto")).as<Freight::Protocolos>();
    auto resent = std::make_unique<Freight::Protocolos>();
    resent->setProtocoloIntegracaoCarga(object->protocoloIntegracaoCarga());
    // Re-sending keeps the unknown element's namespace and attribute after the known members.
    resent->keepUnknownElement(object->unknownElements().first());
    service.ConfirmarIntegracaoCarga(std::move(resent));
    const QDomElement sent =
        operationElement(server.received().at(1).body).firstChildElement(QStringLiteral("protocolo"));
    EXPECT_EQ(childNames(sent), (QStringList{"protocoloIntegracaoCarga", "CodigoNovo"}));
    EXPECT_EQ(childNamed(sent, u"CodigoNovo").namespaceURI(), CargaNs);
    EXPECT_EQ(childNamed(sent, u"CodigoNovo").attribute(QStringLiteral("attr")), QStringLiteral("1"));
}

TEST_F(Bindings, AFaultIsRaisedWithItsCodeAndText) {
    // A 500 carrying a Fault body is raised as soap::SoapFault instead of being parsed as a
    // result.
    SoapTestServer server({{500, R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>
      <s:Fault><faultcode>s:Client</faultcode><faultstring xml:lang="pt-BR">Token inválido</faultstring>
      <detail><motivo>expirado</motivo></detail></s:Fault></s:Body></s:Envelope>)"}});
    ApisulLog::ISMP service(QString::fromStdString(server.url()));
    try {
        service.BuscaListaSMP(42);
        FAIL() << "a fault must raise";
    } catch (const soap::SoapFault& fault) {
        EXPECT_EQ(fault.faultCode(), QStringLiteral("s:Client"));
        EXPECT_EQ(fault.faultString(), QStringLiteral("Token inválido"));
        // detail() holds the detail content, here the motivo text.
        EXPECT_TRUE(fault.detail().contains(QStringLiteral("expirado")));
    }
}

TEST_F(Bindings, APageOfIntegersKeepsItsSuffixedNameAndIntItems) {
    const soap::TypeInfo* envelope =
        soap::RemotableTypeRegistry::instance().find(u"Freight", u"RetornoOfPaginacaoOfint51p1vPsU");
    ASSERT_TRUE(envelope);
    // The type of Objeto is looked up through the member index, and the Itens array through the
    // page type's own members.
    const soap::TypeInfo* page = envelope->members.at(std::size_t(envelope->memberIndex(u"Objeto"))).type;
    EXPECT_EQ(page->xmlName, QStringLiteral("PaginacaoOfint"));
    const soap::TypeInfo* items = page->members.at(std::size_t(page->memberIndex(u"Itens"))).type;
    EXPECT_EQ(items->itemName, QStringLiteral("int"));
    // The array items are named int in the serialization Arrays namespace, as in the reply below.
    EXPECT_EQ(items->xmlNamespace, ArraysNs);

    SoapTestServer server(
        {{200, documentResponse("BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta", R"(
      <BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsultaResult xmlns:a="http://schemas.datacontract.org/2004/07/SGT.WebService">
        <a:Objeto><a:Itens xmlns:b="http://schemas.microsoft.com/2003/10/Serialization/Arrays">
          <b:int>11</b:int><b:int>12</b:int><b:int>13</b:int></a:Itens>
          <a:NumeroTotalDeRegistro>3</a:NumeroTotalDeRegistro></a:Objeto>
        <a:Status>true</a:Status>
      </BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsultaResult>)")}});
    auto retorno = WSCTe::ICTe(QString::fromStdString(server.url()))
                       .BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta(0, 50);
    ASSERT_TRUE(retorno && retorno->Objeto());
    EXPECT_EQ(retorno->typeInfo().xmlName, QStringLiteral("RetornoOfPaginacaoOfint51p1vPsU"));
    const auto& ints = retorno->Objeto()->Itens();
    ASSERT_EQ(ints.size(), 3u);
    EXPECT_EQ(ints[2].integer(), 13);
    EXPECT_EQ(retorno->Objeto()->NumeroTotalDeRegistro(), 3);
}

TEST_F(Bindings, BuscarDocumentacaoSendsTheDocumentsProtocolAndOtherOperationsTheLoadOne) {
    SoapTestServer server(
        {{200, documentResponse("BuscarDocumentacao", "")}, {200, documentResponse("BuscarCarga", "")}});
    WSCargas::ICargas service(QString::fromStdString(server.url()));
    auto documentos = std::make_unique<Freight::Protocolos2>();
    // 5000000000 exceeds 32 bits, so the text check on the next element shows Protocolo is written
    // in full.
    documentos->setProtocolo(5000000000LL);
    service.BuscarDocumentacao(std::move(documentos));
    auto carga = std::make_unique<Freight::Protocolos>();
    carga->setProtocoloIntegracaoPedido(9);
    service.BuscarCarga(std::move(carga));

    const QDomElement first = operationElement(server.received().at(0).body)
                                  .firstChildElement(QStringLiteral("protocolo"))
                                  .firstChildElement();
    // BuscarDocumentacao's protocol type writes its member in the Documentos namespace.
    EXPECT_EQ(first.localName(), QStringLiteral("Protocolo"));
    EXPECT_EQ(first.namespaceURI(), DocumentosNs);
    EXPECT_EQ(first.text(), QStringLiteral("5000000000"));
    const QDomElement second = operationElement(server.received().at(1).body)
                                   .firstChildElement(QStringLiteral("protocolo"))
                                   .firstChildElement();
    EXPECT_EQ(second.localName(), QStringLiteral("protocoloIntegracaoPedido"));
    // BuscarCarga's protocol type writes its member in the Carga namespace.
    EXPECT_EQ(second.namespaceURI(), CargaNs);
}

// Two points, Curitiba and Joinville, each with radius 500, built from whichever unit's point type
// is given.
template <typename Unit> soap::Value::Array twoStops() {
    soap::Value::Array pontos;
    for (const char* cidade : {"Curitiba", "Joinville"}) {
        auto ponto = std::make_unique<typename Unit::SMPPontoModeloIntegracao>();
        ponto->setCidade(QString::fromUtf8(cidade));
        ponto->setRaio(500);
        pontos.emplace_back(std::move(ponto));
    }
    return pontos;
}

// The two unit structs alias the test and production types, so one template serves both bindings.
struct ApisulLogUnit {
    using SMPPontoModeloIntegracao = ApisulLog::SMPPontoModeloIntegracao;
    using ISMP = ApisulLog::ISMP;
};
struct ApisulLogProdUnit {
    using SMPPontoModeloIntegracao = ApisulLogProd::SMPPontoModeloIntegracao;
    using ISMP = ApisulLogProd::ISMP;
};

TEST_F(Bindings, InserePontoSMPSendsThePointsBeforeTheRequestIdAndBothBindingsSendTheSame) {
    const std::string answer = documentResponse("InserePontoSMP", "<InserePontoSMPResult/>");
    SoapTestServer test({{200, answer}});
    SoapTestServer production({{200, answer}});
    ApisulLogUnit::ISMP(QString::fromStdString(test.url()))
        .InserePontoSMP(7, twoStops<ApisulLogUnit>(), 8589934592LL);
    ApisulLogProdUnit::ISMP(QString::fromStdString(production.url()))
        .InserePontoSMP(7, twoStops<ApisulLogProdUnit>(), 8589934592LL);

    const auto& sent = test.received().at(0);
    const auto& sentToProduction = production.received().at(0);
    // The test and production bindings must post identical bodies and the same SOAPAction.
    EXPECT_EQ(sent.body, sentToProduction.body);
    EXPECT_EQ(sent.headers.at("soapaction"), sentToProduction.headers.at("soapaction"));
    EXPECT_EQ(sent.headers.at("soapaction"), "\"http://tempuri.org/ISMP/InserePontoSMP\"");

    const QDomElement call = operationElement(sent.body);
    // The points list goes before the request id; token is included even though no value is given
    // for it.
    EXPECT_EQ(childNames(call), (QStringList{"token", "listPontoSMP", "idSMP"}));
    const QDomElement list = childNamed(call, u"listPontoSMP");
    EXPECT_EQ(childNames(list), (QStringList{"SMPPontoModeloIntegracao", "SMPPontoModeloIntegracao"}));
    // Each point writes only its assigned members, Cidade and Raio.
    EXPECT_EQ(childNames(list.firstChildElement()), (QStringList{"Cidade", "Raio"}));
    EXPECT_EQ(childNamed(call, u"idSMP").text(), QStringLiteral("8589934592"));
}

TEST_F(Bindings, GravarLogReturnsNothingAndThePlainBindingsPostForms) {
    // The first reply answers the SOAP GravarLog. The second is a plain XML document for the HTTP
    // POST binding.
    SoapTestServer server(
        {{200, documentResponse("GravarLog", "")},
         {200, R"(<?xml version="1.0"?><Retorno xmlns="http://tempuri.org/sivirafull/Service.asmx">
                                    <Id>3</Id><Mensagem>ok</Mensagem></Retorno>)"}});
    WSIntegracaoRavex::SiviraFullWebServiceSoap(QString::fromStdString(server.url()))
        .GravarLog(QStringLiteral("login"), QStringLiteral("senha"), QStringLiteral("texto"),
                   QStringLiteral("a.log"));
    auto retorno = WSIntegracaoRavex::SiviraFullWebServiceHttpPost(QString::fromStdString(server.url()))
                       .Autenticar(QStringLiteral("login"), QStringLiteral("s&nha"));

    const auto& requests = server.received();
    // GravarLog sends its four parameters in order and returns nothing to check.
    EXPECT_EQ(childNames(operationElement(requests.at(0).body)),
              (QStringList{"Login", "Senha", "Texto", "Arquivo"}));
    // The POST binding appends the operation name to the service path.
    EXPECT_EQ(requests.at(1).target, "/service/Autenticar");
    // The parameters are form-encoded, so the ampersand in the password becomes %26.
    EXPECT_EQ(requests.at(1).body, "Login=login&Senha=s%26nha");
    ASSERT_TRUE(retorno);
    EXPECT_EQ(retorno->Id(), 3);
}

TEST_F(Bindings, AnIso88591ServiceGetsCharacterReferencesForWhatLatin1CannotCarry) {
    // The reply is declared ISO-8859-1, and its single byte \xe9 must be decoded as é.
    SoapTestServer server({{200,
                            R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"><SOAP-ENV:Body>
<ns1:listaErrosResponse xmlns:ns1="urn:ATMWebSvr"><return>)"
                            "\xe9"
                            R"(</return></ns1:listaErrosResponse>
</SOAP-ENV:Body></SOAP-ENV:Envelope>)",
                            "text/xml; charset=ISO-8859-1"}});
    const QString answer =
        U_AverbacaoSeguroATM::ATMWebSvrPortType(QString::fromStdString(server.url()))
            .listaErros(QStringLiteral("usuário"), QStringLiteral("€"), QStringLiteral("1"));
    EXPECT_EQ(answer, QStringLiteral("é"));
    const auto& request = server.received().at(0);
    // The request uses the service's charset.
    EXPECT_EQ(request.headers.at("content-type"), "text/xml; charset=ISO-8859-1");
    // á is sent as the single Latin-1 byte \xe1.
    EXPECT_NE(request.body.find("usu\xe1rio"), std::string::npos);
    // € has no Latin-1 byte, so it is sent as the character reference &#8364;.
    EXPECT_NE(request.body.find("&#8364;"), std::string::npos);
}

TEST(BindingRegistrations, EveryPortTypeHasItsOperationsInOrder) {
    registerBindings();
    // Calling registerBindings again must not add port types; the size check below would catch any
    // duplicates.
    registerBindings(); // a second call registers nothing again
    struct Expected {
        const char* unit;
        const char* portType;
        std::size_t operations;
        const char* first;
        const char* last;
    };
    // Port types are listed in registration order, with each one's operation count and its first
    // and last operation names.
    const std::vector<Expected> expected = {
        {"WS_CEP", "ISDMCep", 9, "AS_ApplyUpdates", "ConsultaEndereco"},
        {"WS_MDE", "ISDM", 9, "AS_ApplyUpdates", "ConsultaNotasDestinadas"},
        {"WSIntegracaoSafeTrace", "LeitorCarnesWS", 1, "xml", "xml"},
        {"InvoiceCareServices1", "InvoiceCareServicesSoap", 2, "ObterDadosNFe", "ObterListagemNFe"},
        {"U_RoterizacaoVisilogWS", "VisiLog_Rotas_PRO_WSSoap", 3, "getRotas", "getRotasPer"},
        {"WS_PamCard", "WSTransacional", 1, "execute", "execute"},
        {"U_AverbacaoSeguroATM", "ATMWebSvrPortType", 7, "averbaCTe", "AddBackMail"},
        {"WSCargas", "ICargas", 101, "GerarEncaixeRetira", "AtualizarPrevisaoEntrega"},
        {"WSNFe", "INFe", 34, "BuscarNotasFiscaisVinculadas", "VincularNotaFiscal"},
        {"WSCTe", "ICTe", 42, "BuscarAverbacaoCTes", "EnviarCTe"},
        {"WSMDFe", "IMDFe", 11, "BuscarMDFes", "AtualizarSituacaoMDFeAquaviario"},
        {"WSIntegracaoRavex", "SiviraFullWebServiceSoap", 27, "sgrImportarProgramacao",
         "CancelarViagemPlanejada"},
        {"WSIntegracaoRavex", "SiviraFullWebServiceHttpGet", 11, "sgrCancelaProgramacao",
         "CancelarViagemPlanejada"},
        {"WSIntegracaoRavex", "SiviraFullWebServiceHttpPost", 11, "sgrCancelaProgramacao",
         "CancelarViagemPlanejada"},
        {"ApisulLog", "ISMP", 12, "InsereSMP", "InserePreSMP"},
        {"ApisulLogProd", "ISMP", 12, "InsereSMP", "InserePreSMP"},
    };
    const auto registered = soap::InvocationRegistry::instance().portTypes();
    ASSERT_EQ(registered.size(), expected.size());
    // Compared by position, so the registration order matters as well as the contents.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& portType = *registered[i];
        SCOPED_TRACE(portType.unit.toStdString() + " " + portType.name.toStdString());
        EXPECT_EQ(portType.unit, QString::fromLatin1(expected[i].unit));
        EXPECT_EQ(portType.name, QString::fromLatin1(expected[i].portType));
        ASSERT_EQ(portType.operations.size(), expected[i].operations);
        EXPECT_EQ(portType.operations.front().name, QString::fromLatin1(expected[i].first));
        EXPECT_EQ(portType.operations.back().name, QString::fromLatin1(expected[i].last));
    }
}

} // namespace
} // namespace varno::services
