/* Appended to Duktape's source, so that it reaches the engine's internals. */

void tessaly_duk_check_soon(void *ctx) {
	/* The counter belongs to the thread now executing, which may be a coroutine other than ctx, so
	   it is looked up through the heap; with no call running there is none. */
	duk_hthread *thr = ((duk_hthread *) ctx)->heap->curr_thread;
	if (thr != NULL) {
		/* The executor counts this down per instruction and enters its interrupt path once it runs
		   out, so zero brings that path on at the next instruction. */
		thr->interrupt_counter = 0;
	}
}

duk_bool_t tessaly_duk_push_declared_functions(duk_context *ctx, duk_idx_t idx) {
	duk_hthread *thr = (duk_hthread *) ctx;
	duk_hobject *h = duk_get_hobject(thr, idx);
	duk_hcompfunc *f;
	duk_instr_t *pc;
	duk_instr_t *end;
	duk_tval *consts;
	duk_uarridx_t n = 0;

	if (h == NULL || !DUK_HOBJECT_IS_COMPFUNC(h)) {
		return 0;
	}
	f = (duk_hcompfunc *) h;
	end = DUK_HCOMPFUNC_GET_CODE_END(thr->heap, f);
	/* Closures, their bindings as global function declarations, and the
	 * return: nothing else may happen. */
	for (pc = DUK_HCOMPFUNC_GET_CODE_BASE(thr->heap, f); pc < end; pc++) {
		/* This first pass pushes nothing, so every return of 0 leaves the value stack as it was. */
		switch (DUK_DEC_OP(*pc)) {
		case DUK_OP_CLOSURE:
		case DUK_OP_LDUNDEF:
		case DUK_OP_RETREG:
		case DUK_OP_RETUNDEF:
		case DUK_OP_NOP:
			break;
		case DUK_OP_DECLVAR_CR:
			/* Without the flag the instruction declares a plain variable, which disqualifies the
			   whole function. */
			if ((DUK_DEC_A(*pc) & DUK_BC_DECLVAR_FLAG_FUNC_DECL) == 0) {
				return 0;
			}
			break;
		default:
			return 0;
		}
	}
	consts = DUK_HCOMPFUNC_GET_CONSTS_BASE(thr->heap, f);
	duk_push_array(ctx);
	for (pc = DUK_HCOMPFUNC_GET_CODE_BASE(thr->heap, f); pc < end; pc++) {
		if (DUK_DEC_OP(*pc) == DUK_OP_DECLVAR_CR) {
			/* Operand B indexes the constant table, where the declared name is kept. */
			duk_push_tval(thr, consts + DUK_DEC_B(*pc));
			/* The put pops the name, leaving the array on top again; a name declared twice takes
			   two places. */
			duk_put_prop_index(ctx, -2, n++);
		}
	}
	return 1;
}

duk_bool_t tessaly_duk_global_declares(duk_context *ctx, duk_idx_t name_idx, duk_idx_t value_idx) {
	duk_hthread *thr = (duk_hthread *) ctx;
	duk_hobject *global = thr->builtins[DUK_BIDX_GLOBAL];
	duk_hstring *name = duk_get_hstring(thr, name_idx);
	duk_hobject *value = duk_get_hobject(thr, value_idx);
	duk_int_t e_idx;
	duk_int_t h_idx;
	duk_tval *tv;

	if (name == NULL || value == NULL || !duk_hobject_find_entry(thr->heap, global, name, &e_idx, &h_idx)) {
		return 0;
	}
	/* The exact match also turns away accessors, whose slot holds a getter and setter instead of
	   the value read below. */
	if (DUK_HOBJECT_E_GET_FLAGS(thr->heap, global, e_idx) != DUK_PROPDESC_FLAGS_WE) {
		return 0;
	}
	tv = DUK_HOBJECT_E_GET_VALUE_TVAL_PTR(thr->heap, global, e_idx);
	return DUK_TVAL_IS_OBJECT(tv) && DUK_TVAL_GET_OBJECT(tv) == value;
}

duk_size_t tessaly_duk_object_state(duk_context *ctx, duk_idx_t idx, void *buf, duk_size_t cap) {
	duk_hthread *thr = (duk_hthread *) ctx;
	duk_hobject *h = duk_get_hobject(thr, idx);
	duk_uint32_t head[4];
	duk_hobject *proto;
	duk_uint32_t n;
	duk_uint32_t a;
	duk_size_t need;
	duk_uint8_t *p = (duk_uint8_t *) buf;

	if (h == NULL) {
		return 0;
	}
	n = DUK_HOBJECT_GET_ENEXT(h);
	a = DUK_HOBJECT_GET_ASIZE(h);
	/* With 8-byte pointers and 16-byte values, 2 entries and 3 array slots need 16 + 8 + 2 * 25 +
	   3 * 16 = 122 bytes. */
	need = sizeof(head) + sizeof(proto) +
	       n * (sizeof(duk_hstring *) + sizeof(duk_propvalue) + sizeof(duk_uint8_t)) + a * sizeof(duk_tval);
	/* Nothing is written here, so a cap of 0 just measures. */
	if (need > cap) {
		return need;
	}
	/* The object's own flags (extensible, sealed and the like), not the
	 * collector's marks, which change as it runs. */
	head[0] = (duk_uint32_t) (DUK_HEAPHDR_GET_FLAGS_RAW(&h->hdr) &
	                          ~((1UL << DUK_HEAPHDR_FLAGS_USER_START) - 1UL));
	head[1] = (duk_uint32_t) DUK_HEAPHDR_GET_REFCOUNT(&h->hdr);
	head[2] = n;
	head[3] = a;
	proto = DUK_HOBJECT_GET_PROTOTYPE(thr->heap, h);
	duk_memcpy(p, head, sizeof(head));
	p += sizeof(head);
	duk_memcpy(p, &proto, sizeof(proto));
	p += sizeof(proto);
	if (n > 0) {
		duk_memcpy(p, DUK_HOBJECT_E_GET_KEY_BASE(thr->heap, h), n * sizeof(duk_hstring *));
		p += n * sizeof(duk_hstring *);
		/* Object values are copied as pointers: a change inside a nested object doesn't show. */
		duk_memcpy(p, DUK_HOBJECT_E_GET_VALUE_BASE(thr->heap, h), n * sizeof(duk_propvalue));
		p += n * sizeof(duk_propvalue);
		duk_memcpy(p, DUK_HOBJECT_E_GET_FLAGS_BASE(thr->heap, h), n);
		p += n;
	}
	if (a > 0) {
		duk_memcpy(p, DUK_HOBJECT_A_GET_BASE(thr->heap, h), a * sizeof(duk_tval));
	}
	return need;
}
