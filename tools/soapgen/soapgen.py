#!/usr/bin/env python3
"""Generates the SOAP bindings from their compact service descriptions.

    soapgen.py OUTPUT_DIR DESCRIPTION...
    soapgen.py --outputs DESCRIPTION...     (prints the sources it would write, for the build)

Each description (*.svc) yields OUTPUT_DIR/<scope>.h and <scope>.cpp for every unit or model it declares:
typed remotable classes, typed proxies of its port types and a registration function. The descriptions
are read in the order given, which is the order of registration; bindings.cpp registers them all, once.
The description format is explained in src/services/soap/README.md.
"""

import os
import re
import sys

SCALARS = {
    # description name: (C++ parameter type, C++ value type, getter expression, Value from argument)
    "string": ("const QString&", "QString", "{v}.text()", "soap::Value({a})"),
    "anyType": ("const QString&", "QString", "{v}.text()", "soap::Value({a})"),
    "xml": ("const QString&", "QString", "{v}.text()", "soap::Value(soap::XmlContent{{{a}}})"),
    "int": ("qint32", "qint32", "qint32({v}.integer())", "soap::Value(qint64({a}))"),
    "short": ("qint16", "qint16", "qint16({v}.integer())", "soap::Value(qint64({a}))"),
    "byte": ("quint8", "quint8", "quint8({v}.integer())", "soap::Value(qint64({a}))"),
    "long": ("qint64", "qint64", "{v}.integer()", "soap::Value(qint64({a}))"),
    "boolean": ("bool", "bool", "{v}.boolean()", "soap::Value({a})"),
    "double": ("double", "double", "{v}.number()", "soap::Value({a})"),
    "decimal": ("const soap::TXSDecimal&", "soap::TXSDecimal", "{v}.decimal()", "soap::Value({a})"),
    "dateTime": ("const soap::TXSDateTime&", "soap::TXSDateTime", "{v}.dateTime()", "soap::Value({a})"),
}
STYLES = {"rpc": "RpcEncoded", "document": "DocumentLiteral", "httpget": "HttpGet", "httppost": "HttpPost"}
ENVELOPE_MEMBERS = [("CodigoMensagem", "int"), ("DataRetorno", "string"), ("Mensagem", "string"),
                    ("Objeto", None), ("Status", "boolean")]


class DescriptionError(Exception):
    pass


class Type:
    def __init__(self, kind, name, ns, xml=None):
        self.kind = kind  # class, array, enum
        self.name = name
        self.ns = ns
        self.xml = xml or name
        self.members = []  # (name, typeref, optional, nillable)
        self.item = None  # array: item typeref
        self.item_name = None
        self.literals = []
        self.element_of = None
        self.open = False


class Operation:
    def __init__(self, name):
        self.name = name
        self.params = []  # (direction, name, typeref)
        self.result = None


class PortType:
    def __init__(self, name, attrs):
        self.name = name
        self.attrs = attrs
        self.ops = []


class Scope:
    def __init__(self, kind, names):
        self.kind = kind  # unit or model
        self.names = names  # a unit may be declared under several names: identical copies
        self.uses = []
        self.ns = {}
        self.types = []
        self.by_name = {}
        self.port_types = []


def fail(path, number, message):
    raise DescriptionError(f"{path}:{number}: {message}")


def read_lines(path):
    folder = os.path.dirname(path)
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            line = re.sub(r"(^|\s)#.*$", "", raw).rstrip()  # a '#' inside a word (an action) is kept
            if line.startswith("include "):
                yield from read_lines(os.path.join(folder, line.split()[1]))
            elif line.strip():
                yield path, number, line


def parse(path, scopes):
    scope = None
    current_type = None
    current_port = None
    for where, number, line in read_lines(path):
        words = line.split()
        head = words[0]
        if line.startswith((" ", "\t")):
            if current_type is None:
                fail(where, number, "an indented element line must follow a 'type' line")
            name, typeref = words[0], words[1]
            flags = set(words[2:])
            if not flags <= {"opt", "nil"}:
                fail(where, number, f"unknown flags {sorted(flags - {'opt', 'nil'})}")
            current_type.members.append((name, typeref, "opt" in flags, "nil" in flags))
            continue
        current_type = None
        if head in ("unit", "model"):
            scope = Scope(head, words[1:])
            scopes.append(scope)
            continue
        if scope is None:
            fail(where, number, "the description must start with 'unit' or 'model'")
        attrs = dict(w.split("=", 1) for w in words[2:] if "=" in w)
        plain = [w for w in words[2:] if "=" not in w]
        if head == "uses":
            scope.uses.extend(words[1:])
        elif head == "ns":
            scope.ns[words[1]] = words[2]
        elif head == "porttype":
            for key, value in attrs.items():
                for alias, text in scope.ns.items():
                    value = value.replace("$" + alias, text)
                attrs[key] = value
            current_port = PortType(words[1], attrs)
            scope.port_types.append(current_port)
        elif head == "op":
            if current_port is None:
                fail(where, number, "'op' before any 'porttype'")
            op = Operation(words[1])
            rest = words[2:]
            if "->" in rest:
                cut = rest.index("->")
                op.result = rest[cut + 1]
                rest = rest[:cut]
            for param in rest:
                parts = param.split(":")
                direction = "In"
                if parts[0] in ("inout", "out"):
                    direction = "InOut" if parts[0] == "inout" else "Out"
                    parts = parts[1:]
                if len(parts) == 1:
                    parts.append("string")
                if len(parts) != 2:
                    fail(where, number, f"parameter '{param}' is not NAME or NAME:TYPE")
                op.params.append((direction, parts[0], parts[1]))
            current_port.ops.append(op)
        elif head == "type":
            t = add_type(scope, Type("class", words[1], plain[0], attrs.get("xml")), where, number)
            t.open = "open" in plain
            current_type = t
        elif head == "types":
            for name in words[2:]:
                add_type(scope, Type("class", name, words[1]), where, number)
        elif head == "element":
            of = scope.by_name.get(attrs.get("of"))
            if of is None:
                fail(where, number, "'element' names the type it is an element of with of=TYPE, declared before it")
            if of.kind == "array":  # the element of a named array is that array under its own name
                t = add_type(scope, Type("array", words[1], plain[0], attrs.get("xml")), where, number)
                t.item, t.item_name = of.item, of.item_name
            else:
                t = add_type(scope, Type("class", words[1], plain[0], attrs.get("xml")), where, number)
                t.element_of = of.name
        elif head == "array":
            t = add_type(scope, Type("array", words[1], plain[0], attrs.get("xml")), where, number)
            t.item = plain[1]
            t.item_name = attrs.get("item", plain[1])
        elif head == "arrays":
            for item in words[2:]:
                t = add_type(scope, Type("array", "ArrayOf" + item, words[1]), where, number)
                t.item = item
                t.item_name = item
        elif head == "enum":
            t = add_type(scope, Type("enum", words[1], plain[0], attrs.get("xml")), where, number)
            t.literals = plain[1:]
        elif head == "enums":
            for name in words[2:]:
                add_type(scope, Type("enum", name, words[1]), where, number)
        elif head == "envelope":
            t = add_type(scope, Type("class", words[1], words[2]), where, number)
            t.members = [(n, ty or words[3], True, False) for n, ty in ENVELOPE_MEMBERS]
        elif head == "page":
            t = add_type(scope, Type("class", words[1], words[2]), where, number)
            t.members = [("Itens", words[3] + "[]", True, False), ("NumeroTotalDeRegistro", "int", True, False)]
        else:
            fail(where, number, f"unknown directive '{head}'")


def add_type(scope, t, where, number):
    if t.name in scope.by_name:
        fail(where, number, f"type {t.name} declared twice")
    if t.ns not in scope.ns:
        fail(where, number, f"unknown namespace alias '{t.ns}'")
    scope.types.append(t)
    scope.by_name[t.name] = t
    return t


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def namespace_expression(value):
    """'{freight=http://tempuri.org}/ICargas' -> C++ building the text with the setting's value."""
    parts = []
    for piece in re.split(r"(\{[^}]*\})", value):
        if not piece:
            continue
        if piece.startswith("{"):
            name, _, default = piece[1:-1].partition("=")
            parts.append(f"soap::namespaceSetting(QStringLiteral({cpp_string(name)}), "
                         f"QStringLiteral({cpp_string(default)}))")
        else:
            parts.append(f"QStringLiteral({cpp_string(piece)})")
    return " + ".join(parts) if parts else "QString()"


class Generator:
    def __init__(self, scopes):
        self.scopes = scopes
        self.models = {s.names[0]: s for s in scopes if s.kind == "model"}

    def lookup(self, scope, name):
        """(scope providing it, Type) or (None, scalar name)."""
        if name in SCALARS:
            return None, name
        if name in scope.by_name:
            return scope, scope.by_name[name]
        for used in scope.uses:
            model = self.models[used]
            if name in model.by_name:
                return model, model.by_name[name]
        raise DescriptionError(f"{scope.names[0]}: unknown type '{name}'")

    def check(self):
        for scope in self.scopes:
            for t in scope.types:
                for name, typeref, _, _ in t.members:
                    self.lookup(scope, typeref.split("[]")[0])
                    if name == t.name:
                        raise DescriptionError(f"{t.name}: an element cannot take the type's own name")
                if t.item:
                    self.lookup(scope, t.item)
                if t.element_of:
                    self.lookup(scope, t.element_of)
            for port in scope.port_types:
                for op in port.ops:
                    for _, _, typeref in op.params:
                        self.lookup(scope, typeref)
                    if op.result:
                        self.lookup(scope, op.result)

    @staticmethod
    def cpp_ns(name):
        return f"::varno::services::{name}"

    def cpp_class(self, scope, unit, name):
        owner, t = self.lookup(scope, name)
        owner_name = unit if owner is scope else owner.names[0]
        return f"{self.cpp_ns(owner_name)}::{t.name}"

    # --- registration -------------------------------------------------------------------------

    def type_ref(self, scope, unit, typeref, container_ns_var):
        """C++ expression of a const TypeInfo* for a member or parameter type; arrays 'X[]' may be anonymous."""
        if typeref.endswith("[]"):
            item = typeref[:-2]
            owner, t = self.lookup(scope, item)
            named = "ArrayOf" + (item if owner is None else t.xml)
            if owner is None:
                try:
                    o, a = self.lookup(scope, "ArrayOf" + item)
                    return self.type_ref(scope, unit, a.name, container_ns_var)
                except DescriptionError:
                    pass
            else:
                candidate = self.lookup_optional(scope, named)
                if candidate is not None and candidate.item == item:
                    return self.type_ref(scope, unit, candidate.name, container_ns_var)
            return (f"anonymousArray({self.type_ref(scope, unit, item, container_ns_var)}, "
                    f"QStringLiteral({cpp_string(item if owner is None else t.xml)}), {container_ns_var})")
        owner, t = self.lookup(scope, typeref)
        if owner is None:
            return f"scalar(u\"{typeref}\")"
        owner_name = unit if owner is scope else owner.names[0]
        return f"registered(u\"{owner_name}\", u\"{t.name}\")"

    def lookup_optional(self, scope, name):
        try:
            return self.lookup(scope, name)[1]
        except DescriptionError:
            return None

    def registration(self, scope, unit):
        out = []
        w = out.append
        w(f"void register_{unit}()\n{{")
        w(f"    const QString scope = QStringLiteral({cpp_string(unit)});")
        for alias, value in scope.ns.items():
            w(f"    const QString ns_{alias} = {namespace_expression(value)};")
        w("    auto& types = soap::RemotableTypeRegistry::instance();")
        # Declarations first: members may refer to types declared after them.
        for t in scope.types:
            kind = {"class": "Class", "array": "Array", "enum": "Enumeration"}[t.kind]
            w(f"    declare(soap::TypeInfo::Kind::{kind}, scope, u\"{t.name}\", u\"{t.xml}\", ns_{t.ns}"
              + (f", [] {{ return std::make_unique<{t.name}>(); }}" if t.kind == "class" else "") + ");")
        for t in scope.types:
            has_body = t.members or t.item or t.literals or t.element_of or t.open
            if not has_body:
                continue
            w("    {")
            w(f"        auto& type = const_cast<soap::TypeInfo&>(*registered(scope, u\"{t.name}\"));")
            for name, typeref, optional, nillable in t.members:
                ref = self.type_ref(scope, unit, typeref, f"ns_{t.ns}")
                w(f"        type.members.push_back({{QStringLiteral({cpp_string(name)}), {ref}, "
                  f"{str(optional).lower()}, {str(nillable).lower()}}});")
            if t.item:
                w(f"        type.itemType = {self.type_ref(scope, unit, t.item, 'ns_' + t.ns)};")
                w(f"        type.itemName = QStringLiteral({cpp_string(t.item_name)});")
            if t.literals:
                w(f"        type.literals = QStringList{{{', '.join(cpp_string(l) for l in t.literals)}}};")
            if t.element_of:
                w(f"        type.elementOf = {self.type_ref(scope, unit, t.element_of, 'ns_' + t.ns)};")
                w("        type.members = type.elementOf->members;")
                w("        type.openContent = type.elementOf->openContent;")
            if t.open:
                w("        type.openContent = true;")
            w("    }")
        for t in scope.types:
            if t.kind == "class":
                w(f"    {t.name}::type_ = registered(scope, u\"{t.name}\");")
        for port in scope.port_types:
            a = port.attrs
            w("    {")
            w("        soap::PortTypeInfo port;")
            w("        port.unit = scope;")
            w(f"        port.name = QStringLiteral({cpp_string(port.name)});")
            w(f"        port.xmlNamespace = {namespace_expression(a.get('ns', ''))};")
            w(f"        port.encoding = QStringLiteral({cpp_string(a.get('encoding', ''))});")
            w(f"        port.soapActionPattern = {namespace_expression(a.get('action', ''))};")
            w(f"        port.style = soap::InvokeStyle::{STYLES[a.get('style', 'document')]};")
            document = a.get("style", "document") == "document"
            for op in port.ops:
                w("        {")
                w("            soap::OperationInfo operation;")
                w(f"            operation.name = QStringLiteral({cpp_string(op.name)});")
                for direction, name, typeref in op.params:
                    ref = self.type_ref(scope, unit, typeref, "port.xmlNamespace")
                    complex_type = self.lookup(scope, typeref)[0] is not None
                    ns = f"{ref}->xmlNamespace" if document and complex_type else "QString()"
                    w(f"            operation.parameters.push_back({{QStringLiteral({cpp_string(name)}), {ref}, "
                      f"soap::Direction::{direction}, {ns}, {str(document and complex_type).lower()}}});")
                if op.result:
                    ref = self.type_ref(scope, unit, op.result, "port.xmlNamespace")
                    w(f"            operation.result = {ref};")
                    if document:
                        w(f"            operation.returnElement = QStringLiteral({cpp_string(op.name + 'Result')});")
                        w("            operation.resultOptional = true;")
                        w("            operation.resultNillable = true;")
                        if self.lookup(scope, op.result)[0] is not None:
                            w("            operation.resultNamespace = operation.result->xmlNamespace;")
                w("            port.operations.push_back(std::move(operation));")
                w("        }")
            w("        soap::InvocationRegistry::instance().add(std::move(port));")
            w("    }")
        w("    (void)types;")
        w("}")
        return "\n".join(out)

    # --- typed classes --------------------------------------------------------------------------

    def accessors(self, scope, unit, t, index, name, typeref):
        base = typeref[:-2] if typeref.endswith("[]") else typeref
        owner, target = self.lookup(scope, base)
        setter = "set" + name[0].upper() + name[1:]
        if typeref.endswith("[]") or (owner is not None and target.kind == "array"):
            return [f"    const soap::Value::Array& {name}() const {{ return get({index}).array(); }}",
                    f"    void {setter}(soap::Value::Array items) {{ set({index}, soap::Value(std::move(items))); }}"]
        if owner is None:
            param, value, getter, wrap = SCALARS[base]
            return [f"    {value} {name}() const {{ return {getter.format(v=f'get({index})')}; }}",
                    f"    void {setter}({param} value) {{ set({index}, {wrap.format(a='value')}); }}"]
        if target.kind == "enum":
            return [f"    QString {name}() const {{ return get({index}).text(); }}",
                    f"    void {setter}(const QString& literal) {{ set({index}, soap::Value(literal)); }}"]
        cls = self.cpp_class(scope, unit, base)
        # Defined after every class of the unit: the member's class may come later.
        self.deferred.append(f"inline {cls}* {t.name}::{name}() const {{ return get({index}).as<{cls}>(); }}\n"
                             f"inline void {t.name}::{setter}(std::unique_ptr<{cls}> object)\n"
                             f"{{\n    set({index}, soap::Value(std::move(object)));\n}}")
        return [f"    {cls}* {name}() const;", f"    void {setter}(std::unique_ptr<{cls}> object);"]

    def members_of(self, scope, t):
        if t.element_of:
            owner, target = self.lookup(scope, t.element_of)
            return self.members_of(owner, target)
        return t.members

    def class_declarations(self, scope, unit):
        self.deferred = []
        out = []
        for t in scope.types:
            if t.kind == "class":
                out.append(f"class {t.name};")
        for t in scope.types:
            if t.kind != "class":
                continue
            out.append(f"\n// {t.xml} in {scope.ns[t.ns]}")
            out.append(f"class {t.name} : public soap::TRemotable {{\npublic:")
            out.append(f"    {t.name}() : soap::TRemotable(xmlType()) {{}}")
            out.append(f"    static const soap::TypeInfo& xmlType();")
            owner_scope = scope
            if t.element_of:
                owner_scope = self.lookup(scope, t.element_of)[0]
            for index, (name, typeref, _, _) in enumerate(self.members_of(scope, t)):
                out.extend(self.accessors(owner_scope, unit, t, index, name, typeref))
            out.append("\nprivate:")
            out.append(f"    friend void register_{unit}();")
            out.append("    static const soap::TypeInfo* type_;")
            out.append("};")
        if self.deferred:
            out.append("")
            out.extend(self.deferred)
        return out

    def class_definitions(self, scope, unit):
        out = []
        for t in scope.types:
            if t.kind != "class":
                continue
            out.append(f"const soap::TypeInfo* {t.name}::type_ = nullptr;")
            out.append(f"const soap::TypeInfo& {t.name}::xmlType() {{ return requireRegistered(type_, u\"{t.name}\"); }}")
        return out

    # --- typed proxies ---------------------------------------------------------------------------

    def cpp_param(self, scope, unit, direction, typeref):
        owner, t = self.lookup(scope, typeref)
        if owner is None:
            plain = SCALARS[typeref][1]
            return plain + "&" if direction != "In" else SCALARS[typeref][0]
        if t.kind == "enum":
            return "QString&" if direction != "In" else "const QString&"
        if t.kind == "array":
            return "soap::Value::Array&" if direction != "In" else "soap::Value::Array"
        cls = self.cpp_class(scope, unit, typeref)
        return f"std::unique_ptr<{cls}>&" if direction != "In" else f"std::unique_ptr<{cls}>"

    def cpp_result(self, scope, unit, typeref):
        if typeref is None:
            return "void"
        owner, t = self.lookup(scope, typeref)
        if owner is None:
            return SCALARS[typeref][1]
        if t.kind == "enum":
            return "QString"
        if t.kind == "array":
            return "soap::Value::Array"
        return f"std::unique_ptr<{self.cpp_class(scope, unit, typeref)}>"

    def from_value(self, scope, unit, typeref, value):
        owner, t = self.lookup(scope, typeref)
        if owner is None:
            return SCALARS[typeref][2].format(v=value)
        if t.kind == "enum":
            return f"{value}.text()"
        if t.kind == "array":
            return f"soap::Value::Array(std::move({value}.array()))"
        return f"soap::takeObjectAs<{self.cpp_class(scope, unit, typeref)}>({value})"

    def to_value(self, scope, typeref, argument):
        owner, t = self.lookup(scope, typeref)
        if owner is None:
            return SCALARS[typeref][3].format(a=argument)
        if t.kind == "enum":
            return f"soap::Value({argument})"
        return f"soap::Value(std::move({argument}))"

    def signature(self, scope, unit, op):
        return ", ".join(f"{self.cpp_param(scope, unit, d, ty)} {n}" for d, n, ty in op.params)

    def proxy_declarations(self, scope, unit):
        out = []
        for port in scope.port_types:
            out.append(f"\n// {port.name}: calls go to the endpoint given.")
            out.append(f"class {port.name} {{\npublic:")
            out.append(f"    explicit {port.name}(QString endpoint);")
            out.append("    soap::RemoteInterface& remote() { return remote_; }")
            for op in port.ops:
                out.append(f"    {self.cpp_result(scope, unit, op.result)} {op.name}({self.signature(scope, unit, op)});")
            out.append("\nprivate:\n    soap::RemoteInterface remote_;\n};")
        return out

    def proxy_definitions(self, scope, unit):
        out = []
        for port in scope.port_types:
            out.append(f"{port.name}::{port.name}(QString endpoint)\n"
                       f"    : remote_(soap::remoteInterface(u\"{unit}\", u\"{port.name}\", std::move(endpoint)))\n{{\n}}")
            for op in port.ops:
                result = self.cpp_result(scope, unit, op.result)
                out.append(f"\n{result} {port.name}::{op.name}({self.signature(scope, unit, op)})\n{{")
                out.append("    soap::Arguments arguments;")
                for direction, name, typeref in op.params:
                    if direction != "Out":
                        out.append(f"    arguments.push_back({{QStringLiteral({cpp_string(name)}), "
                                   f"{self.to_value(scope, typeref, name)}}});")
                call = "auto call = " if (op.result or any(d != "In" for d, _, _ in op.params)) else ""
                out.append(f"    {call}remote_.invoke(u\"{op.name}\", arguments);")
                for direction, name, typeref in op.params:
                    if direction != "In":
                        out.append(f"    for (auto& output : call.outputs)\n"
                                   f"        if (output.name == u\"{name}\")\n"
                                   f"            {name} = {self.from_value(scope, unit, typeref, 'output.value')};")
                if op.result:
                    out.append(f"    return {self.from_value(scope, unit, op.result, 'call.result')};")
                out.append("}")
        return out

    def write(self, out_dir, scope):
        for unit in scope.names:
            used = "".join(f'#include "services/soap/{u}.h"\n' for u in scope.uses)
            header = (f"#pragma once\n\n// Generated by tools/soapgen from {scope.source}; do not edit.\n\n"
                      '#include "platform/soap/remotable.h"\n#include "platform/soap/remote_interface.h"\n'
                      f"{used}\n#include <memory>\n\nnamespace varno::services::{unit} {{\n\n"
                      "namespace soap = ::varno::soap;\n\n"
                      f"// Registers the types and port types of {unit}; bindings.cpp calls it once at load.\n"
                      f"void register_{unit}();\n\n"
                      + "\n".join(self.class_declarations(scope, unit) + self.proxy_declarations(scope, unit))
                      + f"\n\n}} // namespace varno::services::{unit}\n")
            source = (f"// Generated by tools/soapgen from {scope.source}; do not edit.\n\n"
                      f'#include "services/soap/{unit}.h"\n\n#include "services/soap/registration_support.h"\n\n'
                      f"namespace varno::services::{unit} {{\n\n"
                      "using namespace ::varno::services::registration;\n\n"
                      + "\n".join(self.class_definitions(scope, unit)) + "\n\n"
                      + self.registration(scope, unit) + "\n\n"
                      + "\n".join(self.proxy_definitions(scope, unit))
                      + f"\n\n}} // namespace varno::services::{unit}\n")
            for name, text in ((unit + ".h", header), (unit + ".cpp", source)):
                path = os.path.join(out_dir, name)
                if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
                    with open(path, "w", encoding="utf-8") as handle:
                        handle.write(text)

    def write_bindings(self, out_dir):
        units = [name for scope in self.scopes for name in scope.names]
        includes = "".join(f'#include "services/soap/{u}.h"\n' for u in units)
        calls = "".join(f"        {u}::register_{u}();\n" for u in units)
        text = (f"// Generated by tools/soapgen; do not edit.\n\n#include \"services/soap/bindings.h\"\n\n{includes}\n"
                "#include <mutex>\n\nnamespace varno::services {\n\nvoid registerBindings()\n{\n"
                "    static std::once_flag once;\n    std::call_once(once, [] {\n" + calls + "    });\n}\n\n"
                "} // namespace varno::services\n")
        path = os.path.join(out_dir, "bindings.cpp")
        if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    if argv[1] == "--outputs":
        scopes = []
        try:
            for path in argv[2:]:
                parse(path, scopes)
        except DescriptionError as error:
            sys.stderr.write(f"soapgen: {error}\n")
            return 1
        names = [name for scope in scopes for name in scope.names]
        print(";".join([f"{n}{ext}" for n in names for ext in (".h", ".cpp")] + ["bindings.cpp"]))
        return 0
    out_dir = os.path.join(argv[1], "services", "soap")
    os.makedirs(out_dir, exist_ok=True)
    scopes = []
    try:
        for path in argv[2:]:
            before = len(scopes)
            parse(path, scopes)
            for scope in scopes[before:]:
                scope.source = os.path.basename(path)
        generator = Generator(scopes)
        generator.check()
        for scope in scopes:
            generator.write(out_dir, scope)
        generator.write_bindings(out_dir)
    except DescriptionError as error:
        sys.stderr.write(f"soapgen: {error}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
